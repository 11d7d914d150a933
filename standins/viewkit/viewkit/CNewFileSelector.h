#pragma once

#include "viewkit/CBaseObject.h"

#include <functional>
#include <string>
#include <vector>

namespace scorchwire::gui {

class CFrame;

struct CFileExtension
{
    CFileExtension(const std::string& description, const std::string& extension) : description(description), extension(extension) {}
    const std::string& getDescription() const { return description; }
    const std::string& getExtension() const { return extension; }

    std::string description;
    std::string extension;
};

/** An asynchronous file dialog. run() starts it; when it ends, the delegate is notified with
    kSelectEndMessage and the chosen files are available. The dialog itself comes from the
    platform's back end, or from the factory set with setPlatformFactory (tests). cancel() ends a
    running dialog without notifying the delegate. */
class CNewFileSelector : public CBaseObject
{
public:
    enum Style
    {
        kSelectFile,
        kSelectSaveFile,
        kSelectDirectory,
    };
    static const IdStringPtr kSelectEndMessage;

    using PlatformFactory = std::function<CNewFileSelector*(CFrame* parent, Style style)>;
    /** Replaces the platform's dialog; an empty factory restores it. */
    static void setPlatformFactory(PlatformFactory factory);
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const std::string& newTitle) { title = newTitle; }
    void setInitialDirectory(const std::string& path) { initialDirectory = path; }
    void setDefaultSaveName(const std::string& name) { defaultSaveName = name; }
    void setAllowMultiFileSelection(bool state) { allowMultiFileSelection = state; }
    void addFileExtension(const CFileExtension& extension) { extensions.push_back(extension); }
    void setDefaultExtension(const CFileExtension& extension) { extensions.insert(extensions.begin(), extension); }

    /** Starts the dialog; the delegate is remembered until the dialog ends. */
    bool run(CBaseObject* delegate);
    void cancel();

    uint32_t getNumSelectedFiles() const { return static_cast<uint32_t>(result.size()); }
    const char* getSelectedFile(uint32_t index) const { return index < result.size() ? result[index].c_str() : nullptr; }

    Style getStyle() const { return style; }
    CFrame* getFrame() const { return frame; }
    const std::string& getTitle() const { return title; }
    const std::string& getInitialDirectory() const { return initialDirectory; }
    const std::string& getDefaultSaveName() const { return defaultSaveName; }
    bool getAllowMultiFileSelection() const { return allowMultiFileSelection; }
    const std::vector<CFileExtension>& getFileExtensions() const { return extensions; }

protected:
    CNewFileSelector(CFrame* frame, Style style) : frame(frame), style(style) {}
    virtual bool runInternal() = 0;
    virtual void cancelInternal() = 0;
    /** The platform calls this once when the dialog ends (empty: nothing chosen). */
    void finished(std::vector<std::string> files);

private:
    CFrame* frame;
    Style style;
    std::string title;
    std::string initialDirectory;
    std::string defaultSaveName;
    bool allowMultiFileSelection = false;
    std::vector<CFileExtension> extensions;
    std::vector<std::string> result;
    SharedPointer<CBaseObject> delegate;
};

} // namespace scorchwire::gui
