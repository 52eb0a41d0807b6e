/*
 * Builds the row of controls above a file list and wires each to the list or to its search part.
 * Control runs both ways: typing, toggles and the sort choice go through handlers to the list,
 * while a search that ends on the list's side comes back to empty the box. create() runs init(),
 * whose listeners dispose() takes off again, so dispose() needs an init() that has finished. The
 * drop-down gets its host only once the row is on stage, because the search for it climbs the
 * parent chain.
 */
#include "popups/fileDialog/FileDialogViewOptions.h"

#include "common/ui/components/fileList/FileListEvent.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "platform/MovieClip.h"
#include "platform/MouseEvent.h"
#include "popups/Popup.h"
#include "store/Store.h"
#include "utils/TextUtil.h"

namespace popups::fileDialog {

namespace fl = common::ui::components::fileList;

namespace {

// The narrower of the drop-down's text areas: its rows (130 − 20 − 10) beside the header's (130 − 20 − arrow).
constexpr double kSortTextWidth = FileDialogViewOptions::SORT_WIDTH - 30;
// A long translated sort caption gets a smaller font, not a clipped end.
constexpr double kMinSortSize = 8;

} // namespace

std::shared_ptr<FileDialogViewOptions> FileDialogViewOptions::create(const std::shared_ptr<fl::FileList>& fileList) {
    std::shared_ptr<FileDialogViewOptions> options(new FileDialogViewOptions());
    options->init(fileList);
    return options;
}

void FileDialogViewOptions::init(const std::shared_ptr<fl::FileList>& fileList) {
    using common::ui::ImageButton;
    _searchTextInput = common::ui::components::form::RoundedTextInput::create(SEARCH_WIDTH, HEIGHT, "left",
                                                                              std::string(SEARCH_ICON));
    // The raw stored value: only "list" means the tree list is shown.
    const auto stored = store::Store::get_instance()->get(fl::FileListSelect::DEFAULT_VIEW_TYPE_KEY);
    // The icon stands for the view a click leads to, so a stored "list" gives the grid icon and a
    // missing or other value the tree icon. The type check comes first because get<std::string>()
    // throws on a value that is not a string.
    _viewTypeIcon = stored.is_string() && stored.get<std::string>() == "list" ? GRID_VIEW_ICON : TREE_VIEW_ICON;
    _viewTypeButton = ImageButton::create(_viewTypeIcon, false, TOGGLE_WIDTH, HEIGHT);
    using language::LanguageManager;
    const std::string byName = LanguageManager::t("Sort by name", "9949");
    const std::string byDate = LanguageManager::t("Sort by date", "9950");
    auto sortFormat = constants::Typography::getFormatDropDownListItemText();
    // Both captions go in together so that the two rows share one size, within 130 − 30 = 100. The
    // same strings become the row texts below, so what is measured is what is shown.
    sortFormat.size = utils::TextUtil::fittingSize(sortFormat, {byName, byDate}, kSortTextWidth, kMinSortSize);
    _sortDropDown = common::ui::components::DropDownList::create(SORT_WIDTH, HEIGHT, SORT_LIST_HEIGHT, sortFormat);
    // Set without asking the list, so it relies on a list that starts in ascending order.
    _sortOrderIcon = SORT_ASC_ICON;
    _sortOrderButton = ImageButton::create(_sortOrderIcon, false, TOGGLE_WIDTH, HEIGHT);
    const Items items{_searchTextInput, _viewTypeButton, _sortDropDown, _sortOrderButton};
    // Row:: is needed because this class's own init() hides the base's.
    Row::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);

    _fileList = fileList;
    // Has to come before the listeners below, which dereference it. Until it is set,
    // get_searchEnabled() answers false.
    _fileSearch = _fileList->createSearch();

    _searchTextInput->set_placeholder(LanguageManager::t("Search", "578"));
    _searchTextInput->set_cancelable(true);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // "data" holds the enum as an integer, which sortDropDownChangeHandler() turns back into a
    // sort key. The name row stays first because index 0 is selected below.
    rows.push_back({{"data", int(fl::FileListSortBy::NAME)}, {"text", byName}});
    rows.push_back({{"data", int(fl::FileListSortBy::DATE)}, {"text", byDate}});
    _sortDropDown->set_dataSource(std::move(rows));
    _sortDropDown->commitData();
    // Chosen before the CHANGE listener is attached, so an event raised during this call does not
    // reach the list's sort key.
    _sortDropDown->set_selectedIndex(0);

    using platform::listener;
    // Every listener from here to the end of init() has its twin in dispose(); add or remove them
    // in pairs.
    _searchTextInput->addEventListener(platform::Event::CHANGE, listener(this, &FileDialogViewOptions::searchTextInputChangeHandler));
    _searchTextInput->addEventListener(platform::Event::CANCEL, listener(this, &FileDialogViewOptions::searchCancelHandler));
    _viewTypeButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogViewOptions::viewTypeHandler));
    _sortOrderButton->addEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogViewOptions::sortOrderHandler));
    _sortDropDown->addEventListener(platform::Event::CHANGE, listener(this, &FileDialogViewOptions::sortDropDownChangeHandler));
    _sortDropDown->addEventListener(platform::Event::CLOSE, listener(this, &FileDialogViewOptions::sortDropDownCloseHandler));
    _fileList->addEventListener(fl::FileListEvent::SEARCH_CANCEL, listener(this, &FileDialogViewOptions::fileListSearchCancelHandler));
    _fileSearch->addEventListener(fl::FileListSearch::RESET, listener(this, &FileDialogViewOptions::fileListSearchResetHandler));
    addEventListener(platform::Event::ADDED_TO_STAGE, listener(this, &FileDialogViewOptions::addedToStageHandler));
}

// `shown` refers to one of the two icon id members, so the id and the picture change together and
// viewTypeIcon() or sortOrderIcon() keeps telling what is on the button.
void FileDialogViewOptions::setToggleIcon(common::ui::ImageButton& button, std::string& shown, const std::string& id) {
    shown = id;
    button.set_image(constants::AssetLibrary::getMovieClip(id));
}

// The list's present view decides, not the icon: LIST becomes GRID, and anything else becomes
// LIST. The button then offers the way back, so after a switch to GRID it shows the tree icon.
void FileDialogViewOptions::viewTypeHandler() {
    if (_fileList->get_viewType() == fl::FileListViewType::LIST) {
        _fileList->set_viewType(fl::FileListViewType::GRID);
        setToggleIcon(*_viewTypeButton, _viewTypeIcon, TREE_VIEW_ICON);
    } else {
        _fileList->set_viewType(fl::FileListViewType::LIST);
        setToggleIcon(*_viewTypeButton, _viewTypeIcon, GRID_VIEW_ICON);
    }
    // Sent last, so a listener finds the list and the icon already switched.
    platform::Event changed(CHANGE_VIEW_TYPE);
    dispatchEvent(changed);
}

// Unlike the view toggle, this icon shows the order now in force, not the one a click would bring,
// and this row raises no event of its own.
void FileDialogViewOptions::sortOrderHandler() {
    if (_fileList->get_sortOrder() == fl::FileListSortOrder::ASC) {
        _fileList->set_sortOrder(fl::FileListSortOrder::DESC);
        setToggleIcon(*_sortOrderButton, _sortOrderIcon, SORT_DESC_ICON);
    } else {
        _fileList->set_sortOrder(fl::FileListSortOrder::ASC);
        setToggleIcon(*_sortOrderButton, _sortOrderIcon, SORT_ASC_ICON);
    }
}

void FileDialogViewOptions::sortDropDownChangeHandler() {
    const auto& selected = _sortDropDown->get_selectedItem();
    // Without a selection, or with a row whose "data" is missing or not an integer, the list keeps
    // its sort key.
    if (!selected) return;
    const auto& record = selected->get_data();
    if (!record.contains("data") || !record["data"].is_number_integer()) return;
    // An integer other than DATE falls back to NAME.
    _fileList->set_sortBy(record["data"].get<int>() == int(fl::FileListSortBy::DATE) ? fl::FileListSortBy::DATE
                                                                                      : fl::FileListSortBy::NAME);
}

// Gives the focus back to the list, so that keys work on it again after a sort choice.
void FileDialogViewOptions::sortDropDownCloseHandler() { _fileList->focus(); }

// An emptied box passes "" here, whereas a cancel passes nullopt.
void FileDialogViewOptions::searchTextInputChangeHandler() {
    _fileSearch->set_search(_searchTextInput->textField()->text());
}

void FileDialogViewOptions::searchCancelHandler() { _fileSearch->set_search(std::nullopt); }

// The search part reports the reset itself, so only the box has to follow; set_search(nullopt) is
// left to the cancel handler and disableSearch().
void FileDialogViewOptions::fileListSearchResetHandler() { emptySearchBox(); }

void FileDialogViewOptions::fileListSearchCancelHandler() { emptySearchBox(); }

void FileDialogViewOptions::emptySearchBox() {
    // The hint is shown by hand because the text is set from code, not typed; textInputChange()
    // then lets the input react to its new text.
    _searchTextInput->hintTextInput()->setVisible(true);
    _searchTextInput->textField()->setText("");
    _searchTextInput->textInputChange();
}

void FileDialogViewOptions::disableSearch() {
    emptySearchBox();
    // Comes after the box is emptied, so nullopt is the last word even if emptying it sends ""
    // through the change handler.
    _fileSearch->set_search(std::nullopt);
}

// The sort list opens over the dialog, not in the application overlay beneath later dialogs.
void FileDialogViewOptions::addedToStageHandler() {
    // Works once: the host is looked up the first time the row reaches the stage and not again if
    // it is moved.
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &FileDialogViewOptions::addedToStageHandler));
    // The direct parent is the fallback. With the row in a column inside a popup, host starts as
    // the column and ends as the popup; with no popup above, it stays the column. The nearest
    // popup wins because the walk stops there.
    platform::DisplayObjectContainer* host = parent();
    for (auto* up = host; up; up = up->parent())
        if (dynamic_cast<popups::Popup*>(up)) {
            host = up;
            break;
        }
    if (host) _sortDropDown->set_hostComponent(host->sharedAs<platform::DisplayObjectContainer>());
}

// The list is shared with whoever passed it in and can outlive this row, so its handlers must come
// off here. ADDED_TO_STAGE is removed again for a row disposed of before it was ever shown.
void FileDialogViewOptions::dispose() {
    using platform::listener;
    _searchTextInput->removeEventListener(platform::Event::CHANGE, listener(this, &FileDialogViewOptions::searchTextInputChangeHandler));
    _searchTextInput->removeEventListener(platform::Event::CANCEL, listener(this, &FileDialogViewOptions::searchCancelHandler));
    _fileList->removeEventListener(fl::FileListEvent::SEARCH_CANCEL, listener(this, &FileDialogViewOptions::fileListSearchCancelHandler));
    _fileSearch->removeEventListener(fl::FileListSearch::RESET, listener(this, &FileDialogViewOptions::fileListSearchResetHandler));
    _viewTypeButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogViewOptions::viewTypeHandler));
    _sortOrderButton->removeEventListener(platform::MouseEvent::CLICK, listener(this, &FileDialogViewOptions::sortOrderHandler));
    _sortDropDown->removeEventListener(platform::Event::CHANGE, listener(this, &FileDialogViewOptions::sortDropDownChangeHandler));
    _sortDropDown->removeEventListener(platform::Event::CLOSE, listener(this, &FileDialogViewOptions::sortDropDownCloseHandler));
    removeEventListener(platform::Event::ADDED_TO_STAGE, listener(this, &FileDialogViewOptions::addedToStageHandler));
    // The host is the dialog itself: holding it would keep the dialog alive.
    _sortDropDown->set_hostComponent(nullptr);
}

} // namespace popups::fileDialog
