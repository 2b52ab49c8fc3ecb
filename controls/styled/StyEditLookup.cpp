/*
 * Holds the lookup and persistence settings of an edit, the popup window for its lookup list, and
 * the tables that publish the settings as properties. The settings objects store values and act on
 * nothing themselves; the edit reads them when it lists matches or saves its text. FileName turns
 * the key and location into the path of the INI file to use.
 */
#include "controls/styled/StyEditLookup.h"

#include "platform/rtl/Files.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

TLookupSettings::TLookupSettings()
    : displayList_(std::make_unique<TStringList>()), valueList_(std::make_unique<TStringList>())
{
}

void TLookupSettings::SetNumChars(Integer Value)
{
    if (Value > 0) numChars_ = Value;
}

void TLookupSettings::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TLookupSettings*>(Source);
    // A source of another type is left to the base class. The two lists below are copied by
    // content, so both objects keep lists of their own.
    if (!other) return TPersistent::Assign(Source);
    caseSensitive_ = other->caseSensitive_;
    color_ = other->color_;
    displayCount_ = other->displayCount_;
    displayList_->Assign(other->displayList_.get());
    enabled_ = other->enabled_;
    history_ = other->history_;
    numChars_ = other->numChars_;
    valueList_->Assign(other->valueList_.get());
    multi_ = other->multi_;
    separator_ = other->separator_;
}

AnsiString TPersistence::FileName() const
{
    AnsiString name = key_;
    if (location_ == plRegistry) {
        // A registry path becomes one flat file name: "Software\Tool" gives "Software_Tool.ini",
        // and an empty key gives "Registry.ini".
        for (char& c : name)
            if (c == '\\' || c == '/') c = '_';
        name = (name.empty() ? AnsiString("Registry") : name) + ".ini";
    } else if (name.empty()) {
        name = ChangeFileExt(ExtractFileName(GetProgramFileName()), ".INI");
    }
    // Only a key for the INI location can still begin with "/", since the registry branch has
    // replaced its slashes.
    if (!name.empty() && name[0] == '/') return name;
    return IncludeTrailingPathDelimiter(GetUserConfigFolder()) + name;
}

TListHintWindow::TListHintWindow(TComponent* AOwner) : THintWindow(AOwner)
{
    SetVisible(false);
    SetBorderWidth(1);
    // The window is the list box's owner as well as its parent, so the list is freed with it and
    // list_ needs no delete.
    list_ = new TListBox(this);
    list_->SetStyle(lbOwnerDrawFixed);
    list_->SetItemHeight(12);
    list_->SetCtl3D(false);
    list_->SetTabStop(true);
    list_->SetBorderStyle(bsNone);
    list_->SetAlign(alClient);
    list_->SetParent(this);
}

void TListHintWindow::WndProc(TMessage& Message)
{
    THintWindow::WndProc(Message);
    if (Message.Msg != WM_NCHITTEST) return;
    // Screen coordinates are signed: on a monitor left of or above the primary one they are
    // negative, and without the SmallInt casts they would turn into large positive values.
    TPoint p{static_cast<SmallInt>(Message.LParam & 0xFFFF), static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF)};
    p = ScreenToClient(p);
    // The last 10 pixels in both directions answer as a sizing corner, which lets the user drag
    // the popup larger.
    if (p.X >= ClientWidth() - 10 && p.Y >= ClientHeight() - 10) Message.Result = HTBOTTOMRIGHT;
}

namespace {

// The defaults repeat the member initialisers in the header (4 rows, 2 characters, ';'). Change
// both together, because streaming leaves out a property that equals its declared default.
const TPublished<TLookupSettings> publishedLookup =
    TPublished<TLookupSettings>()
        .Property("CaseSensitive", &TLookupSettings::CaseSensitive, &TLookupSettings::SetCaseSensitive)
        .Default(false)
        .Property("Color", &TLookupSettings::Color, &TLookupSettings::SetColor)
        .Type(TypeInfoTColor())
        .Default(clWindow)
        .Property("DisplayCount", &TLookupSettings::DisplayCount, &TLookupSettings::SetDisplayCount)
        .Default(4)
        .Property("DisplayList", &TLookupSettings::DisplayList, &TLookupSettings::SetDisplayList)
        .Property("Enabled", &TLookupSettings::Enabled, &TLookupSettings::SetEnabled)
        .Default(false)
        .Property("History", &TLookupSettings::History, &TLookupSettings::SetHistory)
        .Default(false)
        .Property("NumChars", &TLookupSettings::NumChars, &TLookupSettings::SetNumChars)
        .Default(2)
        .Property("ValueList", &TLookupSettings::ValueList, &TLookupSettings::SetValueList)
        .Property("Multi", &TLookupSettings::Multi, &TLookupSettings::SetMulti)
        .Default(false)
        .Property("Separator", &TLookupSettings::Separator, &TLookupSettings::SetSeparator)
        .Default(';');

const TPublished<TPersistence> publishedPersistence =
    TPublished<TPersistence>()
        .Property("Enable", &TPersistence::Enable, &TPersistence::SetEnable)
        .Default(false)
        .Property("Key", &TPersistence::Key, &TPersistence::SetKey)
        .Property("Section", &TPersistence::Section, &TPersistence::SetSection)
        .Property("Location", &TPersistence::Location, &TPersistence::SetLocation)
        .Default(plInifile);

}  // namespace
