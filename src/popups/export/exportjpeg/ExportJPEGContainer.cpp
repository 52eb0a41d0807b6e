/*
 * Drives the JPEG export dialog from its opening to the encoded picture. An enter-frame listener
 * steps a small state machine, and the load callback, not the loop, moves it out of LOAD, so the
 * read may answer at once or many frames later. Once built, the container works on the actions of
 * the options column: the cropping choices go to the preview, while Save turns the preview's
 * selection and the chosen output size into a plan that the preview draws from. However the dialog
 * ends, hideMask and dispose undo what the build put up, and both may be called more than once.
 */
#include "popups/export/exportjpeg/ExportJPEGContainer.h"

#include "common/ui/Shell.h"
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "editor/pitch/PitchArea.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/FileDialog.h"
#include "platform/IoErrorEvent.h"
#include "platform/Listener.h"
#include "platform/Scheduler.h"
#include "platform/SvgLayer.h"
#include "popups/EditorAccess.h"
#include "popups/Popup.h"
#include "popups/PopupEvent.h"
#include "popups/SaveBytesDialog.h"
#include "popups/alerts/StopAlert.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "popups/export/exportjpeg/ExportJPEGPagePreview.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "documentstore/FileSystemInterface.h"
#include "utils/FileUtil.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"

#include <cmath>
#include <malloc.h>
#include <set>
#include <stdexcept>

namespace popups::export_::exportjpeg {

using language::LanguageManager;
using platform::listener;

namespace {

constexpr int kEscape = 27;
constexpr int kEnter = 13;
constexpr double kOptionsShare = 0.48;
constexpr double kGapShare = 0.03;
// A fixed width that comes on top of the proportional gap and does not grow with the dialog.
constexpr double kPreviewGap = 25;
// The page's share of the panel width. The height follows from the width through the ratio below,
// not from the panel height.
constexpr double kPageShare = 0.6;
constexpr double kPageRatio = 0.75;

utils::PositionRecord at(const char* method) { return utils::here("ExportJPEGContainer", method); }

std::string title() { return LanguageManager::t("Save to JPEG", "276"); }

void showStop(const std::string& message) {
    managers::PopupManager::get_instance()->showPopup(alerts::StopAlert::create(title(), message));
}

// Takes over the encoded picture, and its callback captures nothing, so the answer may come after
// the container is gone. An empty `failure` means there is nothing to report and no alert is
// shown.
void offerBytes(std::string bytes) {
    offerBytesToSave(std::move(bytes), ExportJPEGContainer::DEFAULT_FILE_NAME,
                     [](const std::optional<SaveFailure>& failure) {
                         if (failure)
                             showStop(saveFailureMessage(LanguageManager::t("The image could not be saved."), *failure));
                     });
}

} // namespace

std::shared_ptr<ExportJPEGContainer> ExportJPEGContainer::create(const std::string& path, int width, int height,
                                                                 std::uint32_t backgroundColor) {
    auto container = std::shared_ptr<ExportJPEGContainer>(new ExportJPEGContainer());
    container->init(path, width, height, backgroundColor);
    return container;
}

// The padding comes off both sides: a width of 1080 leaves a panel of 1000, of which the options
// column gets 480. Of the row's items only the options exist after this; the gaps and the preview
// are made in layout, so preview() is null until then.
void ExportJPEGContainer::init(const std::string& path, int width, int height, std::uint32_t backgroundColor) {
    _initStep = InitStep::START;
    _focusManager = std::make_unique<common::keyboard::XFocusManager>(common::keyboard::XFocusManager::CLICK_FOCUS);
    _panelWidth = width - 2 * PADDING;
    _panelHeight = height;
    _exportJPEGOptions = ExportJPEGOptions::create(static_cast<int>(std::trunc(_panelWidth * kOptionsShare)),
                                                   static_cast<int>(std::trunc(_panelHeight)));
    Ordered::init(nullptr, width, height, backgroundColor, 1, 0, {}, {}, 0);
    _path = path;
    addEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportJPEGContainer::initLoop));
}

// Not called by create. Until it has run, leaving the stage does not lead to dispose, and the
// canvas and the wait mask would not be released that way.
void ExportJPEGContainer::setup() {
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportJPEGContainer::onRemovedFromStage));
}

// Takes at most one step per frame, so the mask put up in START has a frame to appear in before
// LOAD begins to read.
void ExportJPEGContainer::initLoop() {
    // Kept alive for the step: a failed load closes the dialog that owns this container.
    const auto self = std::static_pointer_cast<ExportJPEGContainer>(shared_from_this());
    switch (_initStep) {
    case InitStep::START:
        common::ui::Shell::asyncMask(false, LanguageManager::t("Please Wait") + "...\n\n" +
                                                LanguageManager::t("Loading Drill"));
        _maskUp = true;
        _initStep = InitStep::LOAD;
        break;
    case InitStep::LOAD:
        // LOAD is entered again on each frame until the answer arrives; the flag keeps those
        // frames from starting further reads.
        if (_loadStarted) break;
        _loadStarted = true;
        // The weak pointer keeps a pending read from holding a closed container alive. For the
        // open drill the callback runs inside this call, so the step may already be CONT, or ENDED
        // after a failure, when it returns. The step must therefore not be set after the call.
        loadDrillData([weak = std::weak_ptr(self)](const std::shared_ptr<drill::DrillData>& drill) {
            if (auto container = weak.lock()) container->stepLoaded(drill);
        });
        break;
    case InitStep::WAIT:
        // A drill can be read before the container is on the stage; the layout waits here until it
        // is.
        if (stage()) _initStep = InitStep::CONT;
        break;
    case InitStep::CONT:
        layout();
        _initStep = InitStep::COMPLETE;
        break;
    case InitStep::COMPLETE:
        // This also removes the frame listener, so a normal run never enters ENDED. A frame that
        // still arrives there means the listener was left on, and that is treated as an error.
        complete();
        _initStep = InitStep::ENDED;
        break;
    case InitStep::ENDED:
        throw std::logic_error("ExportJPEG init error");
    }
}

// The open drill needs no wait for the stage: its canvas is already there.
void ExportJPEGContainer::stepLoaded(const std::shared_ptr<drill::DrillData>& drill) {
    // An answer that comes after the build was abandoned or has moved on must not set it back to
    // an earlier step.
    if (_initStep != InitStep::LOAD) return;
    _initStep = drill ? InitStep::WAIT : InitStep::CONT;
}

// An earlier drill and its canvas are dropped first, so that after a failure canvas() has nothing
// old to hand out. When the build is abandoned, the callback is not run at all.
void ExportJPEGContainer::loadDrillData(DrillCallback callback) {
    utils::trace(at("loadDrillData"), ": loadDrillData: ", _path);
    _drillData.reset();
    _pitchArea.reset();
    if (_path.empty()) {
        const auto editor = EditorAccess::current();
        // For the open drill nothing is read or stored; it is enough that the editor has a canvas
        // now.
        if (!editor || !editor->openPitchArea()) {
            abandon(LanguageManager::t("There is no open drill to export."));
            return;
        }
        callback(nullptr);
        return;
    }
    const std::string name = utils::FileUtil::documentName(_path);
    try {
        const auto store = sessionPlanner::SessionStores::current().drills();
        // Thrown into the handler below, so a missing store ends with the same message as a store
        // that throws when the read is started.
        if (!store) throw std::runtime_error("No drills store");
        const std::weak_ptr<ExportJPEGContainer> weak =
            std::static_pointer_cast<ExportJPEGContainer>(shared_from_this());
        store->loadXML(_path, false, [weak, name, callback](const std::optional<std::string>& text) {
            if (auto container = weak.lock()) container->readDrillText(text, name, callback);
        });
    } catch (const std::exception& e) {
        utils::trace(at("loadDrillData"), ": DrillData: error: ", e.what());
        abandon(LanguageManager::t("The drill could not be read:") + " " + utils::StringUtil::escapeHtml(_path));
    }
}

void ExportJPEGContainer::readDrillText(const std::optional<std::string>& text, const std::string& name,
                                        const DrillCallback& callback) {
    // The text may arrive after the dialog has closed. Nothing may be built then: dispose has
    // already run, and since it works only once it would not clean up a new canvas.
    if (_disposed || _initStep != InitStep::LOAD) return;
    // The store has told the coach why it could not read the file.
    if (!text) return abandon(std::nullopt);
    try {
        const auto document = drill::xml::parse(*text);
        _drillData = loadXml(document, name);
        if (_drillData) {
            _pitchArea = editor::pitch::PitchArea::create();
            _pitchArea->setDrillDataX(*_drillData);
        }
    } catch (const std::exception& e) {
        // A drill that parses but cannot be put on its canvas counts as unreadable too. Drill and
        // canvas are dropped together, because canvas() needs both.
        utils::trace(at("loadDrillData"), ": DrillData: error: ", e.what());
        _drillData.reset();
        if (_pitchArea) _pitchArea->cleanup();
        _pitchArea.reset();
    }
    // Two cases lead here: an exception above, or a document without any element, for which
    // loadXml returns null without throwing.
    if (!_drillData) {
        abandon(LanguageManager::t("The drill could not be read:") + " " + utils::StringUtil::escapeHtml(_path));
        return;
    }
    callback(_drillData);
}

// Accepts a whole document or a single element. In a document, nodes ahead of the root element,
// such as comments, are stepped over; a null node or one that is not an element gives null. What
// parse throws is left to the caller, and readDrillText catches it.
std::shared_ptr<drill::DrillData> ExportJPEGContainer::loadXml(const pugi::xml_node& document,
                                                               const std::string& name) {
    pugi::xml_node element = document;
    if (document.type() == pugi::node_document) {
        element = {};
        for (auto child = document.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                element = child;
                break;
            }
    }
    if (!element || element.type() != pugi::node_element) return nullptr;
    auto drill = drill::DrillData::create(name);
    drill->parse(element);
    return drill;
}

std::shared_ptr<drill::DrillData> ExportJPEGContainer::getDrillData() const {
    return _drillData ? _drillData : drill::DrillData::current();
}

std::shared_ptr<editor::pitch::PitchArea> ExportJPEGContainer::canvas() const {
    if (_drillData && _pitchArea) return _pitchArea;
    // Only ever the open drill's canvas, and only when there was no path: a failed read never falls back to it.
    if (!_path.empty()) return nullptr;
    // Looked up on each call instead of being kept, so a render uses the canvas the editor has at
    // that moment.
    const auto editor = EditorAccess::current();
    return editor ? editor->openPitchArea() : nullptr;
}

std::shared_ptr<platform::BitmapData> ExportJPEGContainer::renderPitchBitmap(double width, double height,
                                                                             bool smoothing, bool black) {
    const auto pitch = canvas();
    if (!pitch) throw std::runtime_error("There is no drill to render");
    // Sizes are cut, not rounded: 799.9 becomes 799.
    return pitch->renderToBitmapDataWithColorOptions(static_cast<int>(std::trunc(width)),
                                                     static_cast<int>(std::trunc(height)), smoothing, black);
}

void ExportJPEGContainer::renderPitchStrip(platform::BitmapData& into, int width, int height, int left, int top,
                                           bool smoothing, bool black) {
    const auto pitch = canvas();
    if (!pitch) throw std::runtime_error("There is no drill to render");
    pitch->renderStrip(into, width, height, left, top, smoothing, black);
}

void ExportJPEGContainer::endPitchStrips() {
    // Unlike the two render methods, this does nothing when there is no canvas, so it can be
    // called without checking first.
    if (const auto pitch = canvas()) pitch->endRender();
}

// The order matters. The step and the listener go first, so that no later frame carries on the
// build; the close comes next and may lead to dispose; after it only the argument is read, no
// member.
void ExportJPEGContainer::abandon(const std::optional<std::string>& message) {
    _initStep = InitStep::ENDED;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportJPEGContainer::initLoop));
    hideMask();
    closeOwnPopup();
    if (message) showStop(*message);
}

// The action listener is added last, when the preview exists, so a click on Save cannot reach
// savePlan without one.
void ExportJPEGContainer::layout() {
    _gap = common::ui::Spacer::create(std::trunc(_panelWidth * kGapShare), std::trunc(_panelHeight));
    _previewGap = common::ui::Spacer::create(kPreviewGap, std::trunc(_panelHeight));
    addItems({_exportJPEGOptions, _gap, _previewGap});
    addExportJPEGPagePreview();
    _exportJPEGOptions->addEventListener(PopupEvent::ACTION, listener(this, &ExportJPEGContainer::onPopupButtonAction));
}

void ExportJPEGContainer::addExportJPEGPagePreview() {
    const double pageWidth = std::trunc(_panelWidth * kPageShare);
    // Width and height are cut separately, both from the panel width: a panel of 1003 gives 601.8
    // and 451.35, hence a page of 601 by 451. The page can therefore miss 4:3 by less than one
    // unit.
    const double pageHeight = std::trunc(_panelWidth * kPageShare * kPageRatio);
    _exportJPEGPagePreview = ExportJPEGPagePreview::create(
        std::static_pointer_cast<ExportJPEGContainer>(shared_from_this()), pageWidth, pageHeight, _exportJPEGOptions);
    if (addItem(_exportJPEGPagePreview, false)) reorder();
    _exportJPEGPagePreview->setup();
}

void ExportJPEGContainer::complete() {
    const auto self = std::static_pointer_cast<ExportJPEGContainer>(shared_from_this());
    // The focus held so far is pushed before this container takes it; the other way round, the
    // container would push itself.
    _focusManager->pushCurrentInputFocus();
    common::keyboard::XFocusManager::setCurrentInputFocus(self);
    _focusManager->addFocusReceiver(self);
    if (const auto& cancel = _exportJPEGOptions->cancelButton) {
        cancel->addFocusReceiver(self);
        cancel->setActionKey(kEscape);
    }
    if (const auto& save = _exportJPEGOptions->saveButton) {
        save->addFocusReceiver(self);
        save->setActionKey(kEnter);
    }
    hideMask();
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportJPEGContainer::initLoop));
}

// Shared by complete, abandon and dispose, and the flag lets only the first of them lower the
// mask. Without it, the dispose that follows a save could lower the mask that save has just put up
// for the file dialog.
void ExportJPEGContainer::hideMask() {
    if (!_maskUp) return;
    _maskUp = false;
    common::ui::Shell::noAsyncMask();
}

// The action strings are made at run time, hence the chain of comparisons. An action that matches
// none of them is ignored.
void ExportJPEGContainer::onPopupButtonAction(PopupEvent& event) {
    utils::trace(at("onPopupButtonAction"), ": exportJPEGContainer: onPopupButtonAction: ", event.action);
    if (event.action == ExportJPEGOptions::cancelAction) {
        closeOwnPopup();
    } else if (event.action == ExportJPEGOptions::hideCroppingAction) {
        if (_exportJPEGPagePreview) _exportJPEGPagePreview->hideCropping();
    } else if (event.action == ExportJPEGOptions::showCroppingAction) {
        if (_exportJPEGPagePreview) _exportJPEGPagePreview->showCropping();
    } else if (event.action == ExportJPEGOptions::saveAction) {
        save();
    }
}

// The page maps onto the labelled size: a crop of w × h page units gives w × W / page width by h × H / page
// height pixels, rounded. The area is cut from a render of the whole page at twice that size and halved.
ExportJPEGContainer::SavePlan ExportJPEGContainer::savePlan() const {
    if (!_exportJPEGPagePreview) throw std::logic_error("Page preview not created");
    const auto rect = _exportJPEGPagePreview->getSelectionRect();
    utils::trace(at("save"), ": exportJPEGPagePreview: ", rect.x, rect.y, rect.width, rect.height);
    const auto size = _exportJPEGOptions->getOutputSize();
    const double fx = _exportJPEGOptions->getResolution();
    const double fy = _exportJPEGOptions->getVerticalResolution();
    SavePlan plan;
    // A very small crop still gives one pixel: 0.3 page units at a factor of 1.5 make 0.45, which
    // rounds to 0 and is raised to 1.
    plan.outWidth = std::max(1, static_cast<int>(std::lround(rect.width * fx)));
    plan.outHeight = std::max(1, static_cast<int>(std::lround(rect.height * fy)));
    plan.renderWidth = 2 * size.width;
    plan.renderHeight = 2 * size.height;
    // Even offsets in the double-size render: the crop's pixels are the whole page's pixels at the same place.
    const double left = std::min<double>(2 * std::lround(rect.x * fx), plan.renderWidth - 2 * plan.outWidth);
    // Position and size are rounded apart, so together they can pass the edge by a pixel. With an
    // output 1200 wide, a start of 799.5 and a width of 400.5 become 800 and 401; the doubled
    // offset 1600 is then held to 2400 - 802 = 1598, and the area ends exactly at 2400. The same
    // holds for the height.
    const double top = std::min<double>(2 * std::lround(rect.y * fy), plan.renderHeight - 2 * plan.outHeight);
    plan.area = {std::max(0.0, left), std::max(0.0, top), 2.0 * plan.outWidth, 2.0 * plan.outHeight};
    plan.factor = 2 * fy;
    // Cut to a whole number: an fx of 1.55 gives 27.9 and so a size of 27.
    plan.fontSize = static_cast<int>(std::trunc(18 * fx));
    return plan;
}

// All drawing ends inside the block, which frees the output bitmap before the file dialog is
// offered; only the encoded bytes go on. Closing comes last, because it may lead to dispose.
void ExportJPEGContainer::save() {
    const auto plan = savePlan();
    std::string bytes;
    {
        // The dialog closes after the save: its page preview goes first, and the picture is drawn a band at a time.
        _exportJPEGPagePreview->releasePageImage();
        // Starts as opaque white, since a JPEG carries no transparency.
        platform::BitmapData out(plan.outWidth, plan.outHeight, false, 0xFFFFFFFF);
        _exportJPEGPagePreview->renderHalved(plan.area, plan.renderWidth, plan.renderHeight, plan.factor,
                                             plan.fontSize, out);
        const auto encoded = out.encode(out.rect(), platform::JpegOptions{JPEG_QUALITY});
        bytes.assign(encoded.begin(), encoded.end());
    }
    Popup::showNativeFileDialogAsyncMask();
    offerBytes(std::move(bytes));
    closeOwnPopup();
}

// Climbs to the nearest enclosing popup, so the container may sit at any depth inside its dialog.
// Outside a popup the result is null, and closeOwnPopup then does nothing.
std::shared_ptr<Popup> ExportJPEGContainer::ownPopup() const {
    for (auto* p = parent(); p; p = p->parent())
        if (auto* popup = dynamic_cast<Popup*>(p)) return popup->sharedAs<Popup>();
    return nullptr;
}

void ExportJPEGContainer::closeOwnPopup() {
    if (const auto popup = ownPopup()) managers::PopupManager::get_instance()->closePopup(popup);
}

void ExportJPEGContainer::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportJPEGContainer::onRemovedFromStage));
    dispose();
}

// The flag is set before anything is released, so a repeated or nested call returns at once.
// readDrillText checks the same flag to drop a late answer.
void ExportJPEGContainer::dispose() {
    if (_disposed) return;
    _disposed = true;
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &ExportJPEGContainer::initLoop));
    // Closed from outside while the drill was still loading: the mask must not stay over the program.
    hideMask();
    _exportJPEGOptions->removeEventListener(PopupEvent::ACTION,
                                            listener(this, &ExportJPEGContainer::onPopupButtonAction));
    // The page render may also be the editor canvas's last render: free its pixels here, not with the canvas.
    if (_exportJPEGPagePreview) _exportJPEGPagePreview->releasePageImage();
    // Set only for a drill read from a path. With an empty path it is null, and the editor's own
    // canvas is not cleaned up here.
    if (_pitchArea) {
        _pitchArea->cleanup();
        _pitchArea.reset();
    }
    _focusManager->cleanup();
    // The 12-times page and the saves drew the shared symbol layers at scales the editor never uses, and the
    // layers keep rasters of the last scales they were drawn at: drop them (the editor's come back as drawn).
    platform::SvgLayer::dropCachedRasters();
    // The page render and the canvas held a hundred megabytes or more: give the freed pages back to the system
    // instead of leaving them with the allocator for the rest of the run.
    malloc_trim(0);
}

} // namespace popups::export_::exportjpeg
