#pragma once

#include <string>

namespace scorchwire {

// The "Resources" folder of the bundle that holds this code (…/Contents/<arch>/x.so ->
// …/Contents/Resources); empty when the code is not in a loaded module.
std::string bundleResourcesFolder();

// The folder the editor reads its resources from: the view layer's resource folder once it is set
// (the editor sets it to the bundle's when it first opens; tools and tests may point it
// elsewhere), else the bundle's. Empty when neither is known.
std::string editorResourcesFolder();

// The factory presets that ship inside the bundle, read-only ("Presets" in the resources folder);
// empty when there is no resources folder.
std::string shippedPresetFolder();

} // namespace scorchwire
