/*
 * Tests the zoom helpers, host-name detection and the ScorchwireEditor as driven through
 * EditorFixture. The fixture supplies a controller, a processor that records messages by key, and
 * a plugFrame that logs resize requests. Most editor tests call openEditor first and drive the
 * editor by setting controller parameters or calling its handlers directly. They then check the
 * views, the recorded messages, the resize requests or the settings file written at close.
 */
#include "EditorFixture.h"

#include "model/ParameterIds.h"
#include "editor/EditorZoom.h"
#include "editor/HostDetection.h"
#include "editor/SettingsView2.h"
#include "editor/controls/TabView.h"
#include "editor/meters/Vumeter.h"
#include "presets/VstPresetFormat.h"
#include "viewkit/vstgui.h"

#include <cstring>

namespace scorchwire::editortest {

using namespace gui;

TEST(EditorZoomTest, ViewSizeSelectsZoomStepRoundingHalvesUp)
{
    // The cases fit six zoom steps of 0.25 from 0.75 to 2.0, found by rounding viewSize*5 half up
    // and clamping. For example, 0.3 gives 1.5, which rounds to 2 and selects 1.25, while 7.0 and
    // -1.0 clamp to the ends.
    const struct { double viewSize, zoom; } cases[] = {
        {0.0, 0.75}, {0.1, 1.0}, {0.2, 1.0}, {0.3, 1.25}, {0.6, 1.5}, {0.8, 1.75}, {1.0, 2.0}, {7.0, 2.0}, {-1.0, 0.75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomForViewSize(c.viewSize), c.zoom) << c.viewSize;
}

TEST(EditorZoomTest, WindowSizesOfEveryStep)
{
    // Width is 800*zoom and height is 494*zoom rounded half up. For example, 494*1.25 = 617.5
    // gives 618, and 494*1.75 = 864.5 gives 865.
    const struct { double zoom; int32_t width, height; } cases[] = {
        {0.75, 600, 371}, {1.0, 800, 494}, {1.25, 1000, 618}, {1.5, 1200, 741}, {1.75, 1400, 865}, {2.0, 1600, 988},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowSizeForZoom(c.zoom).width, c.width) << c.zoom;
        EXPECT_EQ(windowSizeForZoom(c.zoom).height, c.height) << c.zoom;
    }
}

TEST(HostDetectionTest, SelfSizingHostsByNameIgnoringCase)
{
    // Matching ignores case and still accepts a name followed by a version, while an empty name is
    // rejected.
    EXPECT_TRUE(isSelfSizingHost("Renoise"));
    EXPECT_TRUE(isSelfSizingHost("RENOISE 3.4"));
    EXPECT_TRUE(isSelfSizingHost("audiopluginserver64.exe"));
    EXPECT_FALSE(isSelfSizingHost("Bitwig Studio"));
    EXPECT_FALSE(isSelfSizingHost(""));
}

TEST_F(EditorFixture, ControllerCreatesTheEditorViewOnlyForEditor)
{
    // The factory must be installed before createView; only the "editor" name yields a view. The
    // test releases the reference it receives.
    Steinberg::Vst::ZuruveRizController::setEditorFactory(&createEditorView);
    Steinberg::IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<ScorchwireEditor*>(view), nullptr);
    view->release();
    EXPECT_EQ(controller->createView("other"), nullptr);
}

TEST_F(EditorFixture, OpenRegistersWithTheControllerAndCloseLeaves)
{
    openEditor();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(controller->getEditor(), static_cast<ControllerEditorLink*>(editor));
    // Opening asks the processor once for the preset name and once for the current preset index.
    EXPECT_EQ(processor.withKey("getpresetname").size(), 1u);
    EXPECT_EQ(processor.withKey("getcurrentpresetindex").size(), 1u);
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(controller->getEditor(), nullptr);
    EXPECT_EQ(processor.withKey("savecurrentpresetindex").size(), 1u);
    // A second close on an already closed editor sends no second save message.
    editor->close();
    EXPECT_EQ(processor.withKey("savecurrentpresetindex").size(), 1u);
}

TEST_F(EditorFixture, ZoomOneTwentyFiveAsksForTheRoundedSize)
{
    openEditor();
    // Hidden parameter 0 at 0.4 gives 0.4*5 = 2 steps, so zoom is 1.25 and the frame is asked for
    // 1000x618.
    ASSERT_TRUE(controller->setHiddenParam(0, 0.4));
    ASSERT_FALSE(plugFrame.requests.empty());
    EXPECT_EQ(plugFrame.requests.back().getWidth(), 1000);
    EXPECT_EQ(plugFrame.requests.back().getHeight(), 618);
    EXPECT_DOUBLE_EQ(editor->getFrame()->getZoom(), 1.25);
    Steinberg::ViewRect size;
    ASSERT_EQ(editor->getSize(&size), Steinberg::kResultTrue);
    EXPECT_EQ(size.getHeight(), 618);
}

TEST_F(EditorFixture, RenoiseGetsTruncatedSizeAndAlwaysStoresOnSize)
{
    destroyController();
    // The controller is rebuilt with the Renoise host name so that the editor takes the
    // self-sizing path.
    makeController("Renoise");
    controller->setHiddenParam(0, 0.4);
    openEditor();
    Steinberg::ViewRect size(5, 7, 0, 0);
    // For this host the top-left stays (5,7) and right/bottom carry the plain size. The height is
    // truncated: 617.5 becomes 617, not 618.
    ASSERT_EQ(editor->getSize(&size), Steinberg::kResultOk);
    EXPECT_EQ(size.left, 5);
    EXPECT_EQ(size.right, 1000);
    EXPECT_EQ(size.bottom, 617);
    Steinberg::ViewRect wide(0, 0, 1200, 741);
    EXPECT_EQ(editor->onSize(&wide), Steinberg::kResultTrue);
    EXPECT_DOUBLE_EQ(editor->getFrame()->getZoom(), 1.5);
    // Repeating the same size is still accepted for this host.
    EXPECT_EQ(editor->onSize(&wide), Steinberg::kResultTrue);
}

TEST_F(EditorFixture, OtherHostsSameWidthIsRefused)
{
    openEditor();
    Steinberg::ViewRect same(0, 0, 800, 494);
    // Other hosts refuse a size whose width equals the current one, accept a different width and
    // zoom to match, and refuse a null rect.
    EXPECT_EQ(editor->onSize(&same), Steinberg::kResultFalse);
    Steinberg::ViewRect wider(0, 0, 1200, 741);
    EXPECT_EQ(editor->onSize(&wider), Steinberg::kResultTrue);
    EXPECT_DOUBLE_EQ(editor->getFrame()->getZoom(), 1.5);
    EXPECT_EQ(editor->onSize(nullptr), Steinberg::kResultFalse);
}

TEST_F(EditorFixture, AlgorithmRelabelsParam2AndShowsBandPanel)
{
    openEditor();
    const struct { double value; const char* label; bool bands; } cases[] = {
        {0.9375, "N/A", true}, {0.875, "TUNE", false}, {1.0, "N/A", true}, {0.0, "DRY/WET", false},
        {0.125, "SCREAM", false}, {0.625, "GAIN", false},
    };
    // Both the label under param 2 and the band panel's visibility follow kDistoSelect. In these
    // cases the band panel shows only where the label reads "N/A".
    for (const auto& c : cases) {
        controller->setParamNormalized(kDistoSelect, c.value);
        EXPECT_EQ(editor->getParam2Label()->getText(), c.label) << c.value;
        EXPECT_EQ(editor->getBandPanel()->isVisible(), c.bands) << c.value;
    }
}

TEST_F(EditorFixture, UpdatesWhileClosedAreIgnoredAndTheNextOpenShowsTheState)
{
    openEditor();
    controller->setParamNormalized(kDistoSelect, 1.0);
    editor->close();
    controller->setParamNormalized(kDistoSelect, 0.0);
    // Calls made while the editor is closed are ignored. Reopening rebuilds the views from the
    // controller, so the label reflects the last setParamNormalized and not the earlier open
    // state.
    editor->updateControl(kDistoParam1, 0.5);
    openEditor();
    EXPECT_EQ(editor->getParam2Label()->getText(), "DRY/WET");
    EXPECT_FALSE(editor->getBandPanel()->isVisible());
}

TEST_F(EditorFixture, UpdateControlMovesControlsOnlyForTheirIds)
{
    openEditor();
    editor->updateControl(kDistoParam1, 0.3);
    EXPECT_FLOAT_EQ(editor->getControl(kDistoParam1)->getValueNormalized(), 0.3f);
    // The ids 13 to 16 and -1 have no controls, and updateControl must ignore them without
    // failing.
    for (int32_t id : {13, 14, 15, 16, 17, -1})
        editor->updateControl(id, 0.7);
    for (int32_t id = 13; id <= 16; ++id)
        EXPECT_EQ(editor->getControl(id), nullptr);
}

TEST_F(EditorFixture, ControlChangeEditsTheParameter)
{
    openEditor();
    CControl* drive = editor->getControl(kDistoParam1);
    drive->setValue(0.8f);
    // valueChanged forwards the control's value to the controller parameter with the same tag.
    editor->valueChanged(drive);
    EXPECT_FLOAT_EQ(float(controller->getParamNormalized(kDistoParam1)), 0.8f);
}

TEST_F(EditorFixture, RightClickOpensThePresetActionMenuOnlyInItsArea)
{
    openEditor();
    // Only a right button without the left button, inside the preset action area, opens the menu,
    // and Shift does not matter. (320,50) and (310,73) fall outside the area.
    const struct { double x, y; int32_t buttons; CMouseEventResult result; } cases[] = {
        {310, 50, kRButton, kMouseEventHandled},
        {310, 50, kRButton | kShift, kMouseEventHandled},
        {300, 38, kRButton, kMouseEventHandled},
        {310, 50, kLButton, kMouseEventNotHandled},
        {320, 50, kRButton, kMouseEventNotHandled},
        {310, 73, kRButton, kMouseEventNotHandled},
        {310, 50, kRButton | kLButton, kMouseEventNotHandled},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(c.x, c.y), CButtonState(c.buttons)), c.result)
            << c.x << "," << c.y << " " << c.buttons;
        COptionMenu* menu = editor->getPresetActionMenu();
        EXPECT_EQ(menu->isPopupOpen(), c.result == kMouseEventHandled);
        if (menu->isPopupOpen()) {
            // The popup is placed at the click's x position.
            EXPECT_EQ(menu->getViewSize().left, c.x);
            CPoint outside(799, 493);
            // A click at the far corner of the 800x494 window closes the popup, so each case
            // starts with it closed.
            menu->getPopupView()->onMouseDown(outside, CButtonState(kLButton));
            EXPECT_FALSE(menu->isPopupOpen());
        }
    }
}

TEST_F(EditorFixture, RenameSendsTheSanitisedCutName)
{
    openEditor();
    editor->showPresetName("Current");
    // Forbidden characters '/' and ':' become spaces. Whitespace-only text is sent unchanged.
    // Empty text and the unchanged name send nothing. Longer names are cut to 24 characters.
    const struct { std::string typed; std::vector<std::string> sent; } cases[] = {
        {"a/b:c", {"a b c"}},
        {"   ", {"   "}},
        {"", {}},
        {"Current", {}},
        {"abcdefghijklmnopqrstuvwxyz1234", {"abcdefghijklmnopqrstuvwx"}},
    };
    for (const auto& c : cases) {
        // Clearing the recorded messages makes sentNames report only the current case.
        processor.clear();
        ASSERT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(330, 50), CButtonState(kLButton | kDoubleClick)),
                  kMouseEventHandled);
        CTextEdit* field = editor->getRenameField();
        ASSERT_NE(field, nullptr);
        field->setText(c.typed);
        // Removing focus commits the edit and destroys the rename field.
        editor->getFrame()->setFocusView(nullptr);
        EXPECT_EQ(editor->getRenameField(), nullptr);
        EXPECT_EQ(sentNames(), c.sent) << c.typed;
    }
}

TEST_F(EditorFixture, NoRenameWhileTheSettingsPageShows)
{
    openEditor();
    editor->showSettings();
    // A double-click on the name while the settings page shows does not open a rename field.
    editor->onMouseDown(editor->getFrame(), CPoint(330, 50), CButtonState(kLButton | kDoubleClick));
    EXPECT_EQ(editor->getRenameField(), nullptr);
}

TEST_F(EditorFixture, DropsLoadOnlyFilesEndingInVstpreset)
{
    // A processor state: version, count and one value per parameter (Disto Param1 = 0.625).
    std::vector<uint8_t> state(8 + 8 * kNumParameters, 0);
    const int32_t header[2] = {1, kNumParameters};
    std::memcpy(state.data(), header, sizeof header);
    const double drive = 0.625;
    std::memcpy(state.data() + 8 + 8 * kDistoParam1, &drive, sizeof drive);
    openEditor();
    const std::vector<uint8_t> file = buildVstPreset(state.data(), state.size());
    // The test requires XDG_DATA_HOME to be set; the preset files are written into that folder.
    const std::string folder = std::getenv("XDG_DATA_HOME");
    for (const char* name : {"Lead.vstpreset", "Lead.VSTPRESET", "Lead.fxp"})
        std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    // Only a file-path item whose name ends in lowercase ".vstpreset" loads. Every drop still
    // reports true. The parameter is reset to 0 before each case, so a load is detected by the
    // value becoming 0.625.
    const struct { std::string item; IDataPackage::Type type; bool loads; } cases[] = {
        {folder + "/Lead.VSTPRESET", IDataPackage::kFilePath, false},
        {folder + "/Lead.fxp", IDataPackage::kFilePath, false},
        {folder, IDataPackage::kFilePath, false},
        {folder + "/Lead.vstpreset", IDataPackage::kText, false},
        {folder + "/Lead.vstpreset", IDataPackage::kFilePath, true},
    };
    for (const auto& c : cases) {
        controller->setParamNormalized(kDistoParam1, 0.0);
        CDropSource drop;
        drop.add(c.item, c.type);
        EXPECT_TRUE(editor->onDrop(DragEventData{&drop, CPoint(10, 10), CButtonState()}));
        EXPECT_EQ(controller->getParamNormalized(kDistoParam1) == drive, c.loads) << c.item;
    }
}

TEST_F(EditorFixture, ThemeColourIsWrittenAtClose)
{
    openEditor();
    editor->applyThemeColour(CColor(0, 128, 255, 255));
    EXPECT_EQ(editor->getMeterLeft()->getColour(), CColor(0, 128, 255, 255));
    editor->close();
    // The colour is stored at close as #RRGGBBAA in lowercase hex, so (0,128,255,255) becomes
    // #0080ffff.
    EXPECT_NE(readFile(settingsFilePath()).find("CurrentColor=#0080ffff"), std::string::npos);
    openEditor();
    EXPECT_EQ(editor->getThemeColour(), CColor(0, 128, 255, 255));
    // Resetting restores the default colour, which the next close writes back.
    editor->resetThemeColour();
    editor->close();
    EXPECT_NE(readFile(settingsFilePath()).find("CurrentColor=#be961eff"), std::string::npos);
}

TEST_F(EditorFixture, SettingsPageOpensOnTheTabOfParameter16)
{
    // Values of 0.5 and above open tab 1, lower values open tab 0. The settings view always starts
    // hidden.
    const struct { double value; int32_t tab; } cases[] = {{0.4, 0}, {0.5, 1}, {1.0, 1}, {0.0, 0}};
    for (const auto& c : cases) {
        controller->setParamNormalized(SettingsView2::kTabParameter, c.value);
        openEditor();
        EXPECT_EQ(editor->getSettingsView()->getTabView()->getCurrentTab(), c.tab) << c.value;
        EXPECT_FALSE(editor->getSettingsView()->isVisible());
        editor->close();
    }
}

TEST_F(EditorFixture, ViewSizeMenuResizesAndPersists)
{
    openEditor();
    COptionMenu* menu = editor->getSettingsView()->getViewSizeMenu();
    // Menu index 3 stores 0.6 in hidden parameter 0. That gives zoom 1.5 (0.6*5 = 3 steps) and a
    // 1200x741 request, and the value is persisted as Resize=0.600000.
    menu->setValue(3);
    menu->valueChanged();
    EXPECT_FLOAT_EQ(float(controller->getHiddenParam(0)), 0.6f);
    ASSERT_FALSE(plugFrame.requests.empty());
    EXPECT_EQ(plugFrame.requests.back().getWidth(), 1200);
    EXPECT_EQ(plugFrame.requests.back().getHeight(), 741);
    editor->close();
    EXPECT_NE(readFile(settingsFilePath()).find("Resize=0.600000"), std::string::npos);
    openEditor();
    EXPECT_EQ(editor->getSettingsView()->getViewSizeMenu()->getCurrent()->getTitle(), "150%");
}

TEST_F(EditorFixture, DisplayDataReachesMetersOnlyWhileOpen)
{
    openEditor();
    editor->setMeterLevels(1.0f, 0.5f);
    std::vector<int8_t> samples(256, 100);
    editor->setScopeData(samples.data(), int32_t(samples.size()));
    const std::string picture = std::string(std::getenv("XDG_DATA_HOME")) + "/editor.png";
    // Rendering draws the meters, after which the louder left channel shows a higher level than
    // the right.
    EXPECT_EQ(editor->renderToPNG(picture.c_str(), 1.0), Steinberg::kResultOk);
    EXPECT_GT(editor->getMeterLeft()->getShownLevel(), editor->getMeterRight()->getShownLevel());
    editor->close();
    // After close, meter and scope data must be ignored without failing.
    editor->setMeterLevels(1.0f, 1.0f);
    editor->setScopeData(samples.data(), int32_t(samples.size()));
}

} // namespace scorchwire::editortest
