/*
 * Keeps a typed value, such as a number, an amount of money or hex digits, in an edit whose window
 * text may also carry a prefix and a suffix. The window text is the value's real home: readers
 * strip both ends and parse the rest, while setters format the value and write all three parts
 * back. Text set during loading is taken raw and settled in Loaded, which then restores from the
 * store. On leaving, the value is normalised, then validated, then added to the history. A table
 * at the end publishes the properties.
 */
#include "controls/styled/StyEdit.h"

#include "controls/styled/TypedNumbers.h"
#include "controls/styled/StyVersion.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsNumberType(TStyEditType Type)
{
    return Type == etNumeric || Type == etFloat || Type == etMoney || Type == etHex;
}

// The model counts UTF-16 units while AnsiString holds UTF-8 bytes, so positions must come from
// here and not from size(): a euro sign is 3 bytes but 1 unit.
Integer WideLength(const AnsiString& Text)
{
    return static_cast<Integer>(UTF8Decode(Text).size());
}

// The number at the start of the text, read with a decimal point; 0 when there is none.
Double LeadingNumber(const AnsiString& Text)
{
    const AnsiString t = Trim(Text);
    Double value = 0;
    // from_chars does not accept a leading plus, so it is stepped over: "+12abc" gives 12. When
    // nothing can be read, or the number is out of range, value keeps its 0.
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    std::from_chars(first, t.data() + t.size(), value);
    return value;
}

}  // namespace

TStyEdit::TStyEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), TLabelled(this), lookup_(std::make_unique<TLookupSettings>()), persistence_(std::make_unique<TPersistence>())
{
    // At design time the control has no lookup popup.
    if (ComponentState().Contains(csDesigning)) return;
    popup_ = new TListHintWindow(this);
    popup_->ListBox()->OnDrawItem = TDrawItemEvent(this, &TStyEdit::DrawLookupItem);
    popup_->ListBox()->OnClick = TNotifyEvent(this, &TStyEdit::LookupClicked);
}

TStyEdit::~TStyEdit()
{
    label_.Release();
    if (oleDropTarget_) RevokeDragDrop(this);
    // Once this destructor has finished, a DestroyWnd call from the base class no longer reaches
    // the override below, so the value is stored here while the members still exist.
    if (HandleAllocated()) StoreQuietly();
}

void TStyEdit::DestroyWnd()
{
    // The store has to be written before the base class takes the window down.
    StoreQuietly();
    TCustomEdit::DestroyWnd();
}

// The window goes away on closing: a store that cannot be written is given up rather than raised there.
void TStyEdit::StoreQuietly()
{
    try {
        WriteToStore();
    } catch (const Exception&) {
    }
}

Cardinal TStyEdit::PackedVersion() const
{
    return PackVersion(2, 7, 5, 4);
}

AnsiString TStyEdit::Version() const
{
    return VersionText(PackedVersion());
}

void TStyEdit::SetWindowText(const AnsiString& Value)
{
    Model().SetText(Value);
}

Integer TStyEdit::PrefixLength() const
{
    const AnsiString w = WindowText();
    // The prefix counts only while the window text really starts with it. The comparison is in
    // bytes and the result in UTF-16 units; for prefix "$ " the window "$ 12" gives 2 and "12"
    // gives 0.
    return (!prefix_.empty() && w.compare(0, prefix_.size(), prefix_) == 0) ? WideLength(prefix_) : 0;
}

Integer TStyEdit::SuffixLength() const
{
    const AnsiString w = WindowText();
    // The size test keeps the two ends from claiming the same characters. With "%" as both prefix
    // and suffix and a window of just "%", 1 >= 1 + 1 fails, so that character is the prefix and
    // the suffix length is 0.
    const bool there = !suffix_.empty() && w.size() >= suffix_.size() + (PrefixLength() ? prefix_.size() : 0) &&
                       w.compare(w.size() - suffix_.size(), suffix_.size(), suffix_) == 0;
    return there ? WideLength(suffix_) : 0;
}

Integer TStyEdit::ValueLength() const
{
    return Model().TextLength() - PrefixLength() - SuffixLength();
}

const AnsiString& TStyEdit::Text() const
{
    // Each call refills value_, and the returned reference is to it, so a caller that needs the
    // old value after the text changes must copy it first.
    value_ = UTF8Encode(Model().TextRange(PrefixLength(), std::max(0, ValueLength())));
    return value_;
}

void TStyEdit::SetText(const AnsiString& Value)
{
    AnsiString v = Value;
    // The type and precision may not have been read yet during loading, so the text goes in
    // unformatted and Loaded passes it through here again.
    if (ComponentState().Contains(csLoading)) {
        SetWindowText(prefix_ + v + suffix_);
        return;
    }
    if (v.empty() && IsNumberType(editType_)) v = "0";
    // Only a positive precision reformats the text. With 2, and "," and "." as separators,
    // "1234.5" becomes "1,234.50" for etMoney and "1234.50" for etFloat.
    if (precision_ > 0 && !v.empty()) {
        if (editType_ == etMoney) v = Formatted(FiniteDouble(TextToFloat(v, FormatSettings())), 'n');
        if (editType_ == etFloat) v = Formatted(FiniteDouble(FloatFieldToFloat(v, FormatSettings())), 'f');
    }
    if (editType_ == etHex) v = UpperCase(v);
    SetWindowText(prefix_ + v + suffix_);
    // Text set from code does not count as an edit. SetFloatValue and ShowInteger therefore raise
    // the flag again after calling this.
    MarkModified(false);
    UpdateLinkLook();
}

AnsiString TStyEdit::Formatted(Double Value, char Letter) const
{
    // A precision of 2 with the letter 'f' gives "%.2f"; a negative precision ignores the letter
    // and uses "%g".
    const AnsiString format = precision_ < 0 ? AnsiString("%g") : "%." + IntToStr(Integer(precision_)) + Letter;
    return Format(format, {Value}, FormatSettings());
}

Double TStyEdit::FloatValue() const
{
    return FiniteDouble(TypedValue());
}

Extended TStyEdit::TypedValue() const
{
    const TFormatSettings& fs = FormatSettings();
    AnsiString t = Text();
    switch (editType_) {
        case etString:
            // Reads a decimal point whatever the format settings say, and ignores text after the
            // number.
            return LeadingNumber(t);
        case etNumeric:
            // A lone minus is a number still being typed, so it reads as 0 instead of going to the
            // parser.
            return (t.empty() || t == "-") ? 0 : TextToFloat(t, fs);
        case etFloat:
            return (t.empty() || t == "-") ? 0 : FloatFieldToFloat(t, fs);
        case etMoney:
            // Grouping and a trailing decimal separator are normal while an amount is typed, so
            // both go before parsing: "-1,234." becomes "-1234".
            t = StringReplace(t, AnsiString(1, fs.ThousandSeparator), "", {rfReplaceAll});
            if (!t.empty() && t.back() == fs.DecimalSeparator) t.pop_back();
            return (t.empty() || t == "-") ? 0 : TextToFloat(t, fs);
        case etHex:
            return HexTextToInt(t);
        default:
            return 0;
    }
}

void TStyEdit::SetFloatValue(Double Value)
{
    Value = FiniteDouble(Value);
    switch (editType_) {
        case etString:
        case etFloat:
            SetText(Formatted(Value, 'f'));
            break;
        case etNumeric:
            SetText(Formatted(Value, 'n'));
            break;
        case etMoney:
            SetText(Formatted(Value, 'f'));
            // The regroup decides the final separators: it adds them when SetText left plain
            // digits, and takes them out again when SetText grouped them but
            // autoThousandSeparator_ is off.
            MoneyRegroup();
            break;
        case etHex:
            SetText(
                IntToHex(TruncWithin(Value, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max()), 1));
            break;
        default:
            return;
    }
    // Must follow SetText, which clears the flag. Types without a numeric form have already
    // returned, with text and flag untouched.
    MarkModified(true);
}

// Numeric and hex values go from Int64 straight to text, so digits beyond 2^53, which a Double
// would round, are kept. Unlike SetFloatValue, this leaves etString alone.
void TStyEdit::ShowInteger(Int64 Value)
{
    switch (editType_) {
        case etNumeric:
        case etFloat:
            SetText(IntToStr(Value));
            break;
        case etMoney:
            SetText(IntToStr(Value));
            MoneyRegroup();
            break;
        case etHex:
            SetText(IntToHex(Value, 1));
            break;
        default:
            return;
    }
    MarkModified(true);
}

void TStyEdit::MoneyRegroup()
{
    const TFormatSettings& fs = FormatSettings();
    const AnsiString t = Text();
    // The sign is taken from the text because the whole part alone can lose it: "-0.5" truncates
    // to zero, yet must still show its minus.
    const AnsiString sign = (!t.empty() && t[0] == '-') ? "-" : "";
    const size_t decimal = t.find(fs.DecimalSeparator);
    // The fraction is kept as typed, separator included, so "12." and "12.50" survive a regroup in
    // the middle of typing.
    const AnsiString fraction = decimal == AnsiString::npos ? AnsiString() : t.substr(decimal, 255);
    const Double whole = std::abs(std::trunc(FloatValue()));
    AnsiString integer = Format(autoThousandSeparator_ ? "%n" : "%f", {whole}, fs);
    // The format adds decimals of its own, as in "1,234.00"; they are cut off here and the typed
    // fraction takes their place. "-1234.5" thus ends as "-1,234.5".
    integer = integer.substr(0, integer.find(fs.DecimalSeparator));
    const AnsiString window = prefix_ + sign + integer + fraction + suffix_;
    // Text that is already grouped is not written again, which leaves the caret and selection
    // alone.
    if (window == WindowText()) return;
    // The caret moves by as much as the text grew, which keeps its distance from the end: in
    // "1234" with the caret at 4, the result "1,234" is one longer and the caret goes to 5. The
    // old length must be read before the write.
    const Integer grown = WideLength(window) - Model().TextLength();
    const Integer caret = Caret();
    // Raised only around this write, which changes the grouping and not the value.
    swallowChange_ = true;
    SetWindowText(window);
    swallowChange_ = false;
    SetCaret(std::clamp(caret + grown, 0, Model().TextLength()));
}

void TStyEdit::SetEditType(TStyEditType Value)
{
    if (editType_ == Value) return;
    editType_ = Value;
    SetPasswordChar(Value == etPassword ? u'*' : 0);
    // Changing to another type later does not turn undo back on.
    if (Value == etPassword) canUndo_ = false;
    if (!ComponentState().Contains(csLoading)) Reclassify();
}

void TStyEdit::Reclassify()
{
    // Text that does not fit the new type is replaced by 0 and not converted: "12.5" is kept for
    // etFloat but becomes 0 for etNumeric, not 12.
    const TNumberClass kind = ClassifyNumberText(Text(), FormatSettings());
    if (editType_ == etNumeric && kind != ncInteger) ShowInteger(0);
    if ((editType_ == etFloat || editType_ == etMoney) && kind != ncInteger && kind != ncFloat) SetFloatValue(0);
    if (editType_ == etHex && kind != ncInteger && kind != ncHex) ShowInteger(0);
}

void TStyEdit::SetPrecision(SmallInt Value)
{
    if (precision_ == Value) return;
    precision_ = Value;
    if (ComponentState().Contains(csLoading)) return;
    if (editType_ != etString && editType_ != etFloat && editType_ != etMoney) return;
    const TNumberClass kind = ClassifyNumberText(Text(), FormatSettings());
    // Writing the value back is what applies the new precision: with 2, "3.14159" becomes "3.14".
    // Text that is not a decimal number becomes 0.
    SetFloatValue(kind == ncInteger || kind == ncFloat ? FloatValue() : 0);
}

void TStyEdit::SetPrefix(const AnsiString& Value)
{
    // The value must be read, and copied, while the old prefix is still set. After a change from
    // "$" to "#", the window "$5" would no longer match and the old "$" would become part of the
    // value.
    const AnsiString value = Text();
    prefix_ = Value;
    SetText(value);
}

void TStyEdit::SetSuffix(const AnsiString& Value)
{
    // Read before the change for the same reason as in SetPrefix: the old suffix is recognised
    // only while suffix_ still holds it.
    const AnsiString value = Text();
    suffix_ = Value;
    SetText(value);
}

void TStyEdit::Loaded()
{
    TCustomEdit::Loaded();
    AnsiString value = Text();
    if (editType_ == etFloat || editType_ == etMoney) value = LocalizedNumberText(value, FormatSettings());
    // An empty number still has to pass through SetText to become "0"; other empty texts need no
    // second pass.
    if (IsNumberType(editType_) || !value.empty()) SetText(value);
    // The normal colours are taken before the flat and disabled looks are applied below, so that
    // neither is recorded as normal.
    normalColor_ = Color();
    normalFontColor_ = Font()->Color();
    if (flat_) {
        // Loading only noted the flag; clearing it first makes the call below a real change from
        // false to true.
        flat_ = false;
        SetFlat(true);
    }
    label_.ControlLoaded();
    // Comes after the form's own text has been settled, which would otherwise overwrite what the
    // store restores.
    RestoreFromStore();
    if (!Enabled()) TCustomEdit::SetColor(disabledColor_);
    label_.SyncEnabled();
}

void TStyEdit::SelectValue()
{
    Model().SetSelection(PrefixLength(), PrefixLength() + ValueLength());
}

void TStyEdit::KeepSelectionInValue()
{
    const Integer first = PrefixLength();
    const Integer last = first + ValueLength();
    // Anchor and caret are clamped separately, so a backward selection keeps its direction. With
    // prefix "$" and value "123" the range is 1 to 4, and a caret at 0 moves to 1. The model is
    // touched only when something changed.
    const Integer anchor = std::clamp(Model().Anchor(), first, last);
    const Integer caret = std::clamp(Model().Caret(), first, last);
    if (anchor != Model().Anchor() || caret != Model().Caret()) Model().SetSelection(anchor, caret);
}

bool TStyEdit::CheckValue(const AnsiString& Value)
{
    // A handler may cause another check, for example by moving the focus. The nested check answers
    // true without calling the handler again, which stops the recursion.
    if (checking_) return true;
    checking_ = true;
    bool valid = true;
    try {
        FireValueValidate(Value, valid);
    } catch (...) {
        // Without this reset an exception from the handler would leave the flag raised, and every
        // later check would answer true without asking.
        checking_ = false;
        throw;
    }
    checking_ = false;
    return valid;
}

void TStyEdit::FireValueValidate(const AnsiString& Value, bool& IsValid)
{
    // Without a handler IsValid keeps the value it came with, which is true from CheckValue.
    if (OnValueValidate) OnValueValidate(this, Value, IsValid);
}

void TStyEdit::DoEnter()
{
    focusText_ = WindowText();
    ApplyFocusLook();
    TCustomEdit::DoEnter();
    if (AutoSelect()) {
        SelectValue();
        const AnsiString t = Text();
        for (const char* mark : {"://", "mailto:"}) {
            const size_t at = showURL_ ? t.find(mark) : AnsiString::npos;
            // For a link the selection starts after the mark, so typing replaces the address and
            // keeps the scheme: in "mailto:box" only "box" is selected. "://" is looked for first,
            // and the first mark found ends the loop.
            if (at != AnsiString::npos) {
                const Integer from = PrefixLength() + WideLength(t.substr(0, at + strlen(mark)));
                Model().SetSelection(from, PrefixLength() + ValueLength());
                break;
            }
        }
    }
}

void TStyEdit::DoExit()
{
    HideLookup();
    RemoveFocusLook();
    // Normalising comes before the check and the history, so both see the final text, such as
    // "7.00" and not "7".
    NormaliseOnExit();
    CheckValue(Text());
    AddHistory();
    TCustomEdit::DoExit();
}

void TStyEdit::NormaliseOnExit()
{
    const bool empty = Text().empty();
    const bool floats = editType_ == etFloat || editType_ == etMoney;
    if (precision_ > 0 && floats && (!empty || !allowNumericNull_)) {
        // SetFloatValue marks the edit as modified, but reformatting on exit is no edit by the
        // user, so the earlier flag is put back.
        const bool modified = Modified();
        SetFloatValue(FloatValue());
        MarkModified(modified);
        return;
    }
    // With null values allowed an empty field stays empty; otherwise the numeric, float and money
    // types fall back to 0.
    if (!empty || allowNumericNull_) return;
    if (editType_ == etNumeric) SetText("0");
    if (floats) SetFloatValue(0);
}

namespace {

// Building this constant at program start registers the properties. A Type or Default call belongs
// to the Property just before it, so a new entry must go between whole groups, and a default
// should match the value the control starts with.
const TPublished<TStyEdit> published =
    PublishLabelProperties<TStyEdit>(TPublished<TStyEdit>(), StyEdit::lpLeftTop)
        .Property("EditType", &TStyEdit::EditType, &TStyEdit::SetEditType)
        .Default(etString)
        .Property("Precision", &TStyEdit::Precision, &TStyEdit::SetPrecision)
        .Default(0)
        .Property("Prefix", &TStyEdit::Prefix, &TStyEdit::SetPrefix)
        .Property("Suffix", &TStyEdit::Suffix, &TStyEdit::SetSuffix)
        .Property("Signed", &TStyEdit::Signed, &TStyEdit::SetSigned)
        .Default(false)
        .Property("ValidChars", &TStyEdit::ValidChars, &TStyEdit::SetValidChars)
        .Property("LengthLimit", &TStyEdit::LengthLimit, &TStyEdit::SetLengthLimit)
        .Default(0)
        .Property("TabOnFullLength", &TStyEdit::TabOnFullLength, &TStyEdit::SetTabOnFullLength)
        .Default(false)
        .Property("AutoThousandSeparator", &TStyEdit::AutoThousandSeparator, &TStyEdit::SetAutoThousandSeparator)
        .Default(true)
        .Property("ExcelStyleDecimalSeparator", &TStyEdit::ExcelStyleDecimalSeparator,
                  &TStyEdit::SetExcelStyleDecimalSeparator)
        .Default(false)
        .Property("AllowNumericNullValue", &TStyEdit::AllowNumericNullValue, &TStyEdit::SetAllowNumericNullValue)
        .Default(false)
        .Property("CanUndo", &TStyEdit::CanUndo, &TStyEdit::SetCanUndo)
        .Default(true)
        .Property("ReturnIsTab", &TStyEdit::ReturnIsTab, &TStyEdit::SetReturnIsTab)
        .Default(false)
        .Property("Text", &TStyEdit::Text, &TStyEdit::SetText)
        .Property("OnValueValidate", &TStyEdit::OnValueValidate)
        .Property("OnClipboardCopy", &TStyEdit::OnClipboardCopy)
        .Property("OnClipboardCut", &TStyEdit::OnClipboardCut)
        .Property("OnClipboardPaste", &TStyEdit::OnClipboardPaste)
        .Property("AutoFocus", &TStyEdit::AutoFocus, &TStyEdit::SetAutoFocus)
        .Default(false)
        .Property("EditAlign", &TStyEdit::EditAlign, &TStyEdit::SetEditAlign)
        .Default(eaLeft)
        .Property("FocusAlign", &TStyEdit::FocusAlign, &TStyEdit::SetFocusAlign)
        .Default(eaDefault)
        .Property("FocusColor", &TStyEdit::FocusColor, &TStyEdit::SetFocusColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("FocusFontColor", &TStyEdit::FocusFontColor, &TStyEdit::SetFocusFontColor)
        .Type(TypeInfoTColor())
        .Default(clWindowText)
        .Property("FocusBorder", &TStyEdit::FocusBorder, &TStyEdit::SetFocusBorder)
        .Default(false)
        .Property("FocusBorderColor", &TStyEdit::FocusBorderColor, &TStyEdit::SetFocusBorderColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("FocusLabel", &TStyEdit::FocusLabel, &TStyEdit::SetFocusLabel)
        .Default(false)
        .Property("FocusWidthInc", &TStyEdit::FocusWidthInc, &TStyEdit::SetFocusWidthInc)
        .Default(0)
        .Property("ModifiedColor", &TStyEdit::ModifiedColor, &TStyEdit::SetModifiedColor)
        .Type(TypeInfoTColor())
        .Default(clHighlight)
        .Property("ShowModified", &TStyEdit::ShowModified, &TStyEdit::SetShowModified)
        .Default(false)
        .Property("ErrorColor", &TStyEdit::ErrorColor, &TStyEdit::SetErrorColor)
        .Type(TypeInfoTColor())
        .Default(0x0000FF)
        .Property("ErrorFontColor", &TStyEdit::ErrorFontColor, &TStyEdit::SetErrorFontColor)
        .Type(TypeInfoTColor())
        .Default(0xFFFFFF)
        .Property("ShowError", &TStyEdit::ShowError, &TStyEdit::SetShowError)
        .Default(false)
        .Property("ErrorMarkerPos", &TStyEdit::ErrorMarkerPos, &TStyEdit::SetErrorMarkerPos)
        .Default(0)
        .Property("ErrorMarkerLen", &TStyEdit::ErrorMarkerLen, &TStyEdit::SetErrorMarkerLen)
        .Default(0)
        .Property("HintShowLargeText", &TStyEdit::HintShowLargeText, &TStyEdit::SetHintShowLargeText)
        .Default(false)
        .Property("Transparent", &TStyEdit::Transparent, &TStyEdit::SetTransparent)
        .Default(false)
        .Property("DisabledColor", &TStyEdit::DisabledColor, &TStyEdit::SetDisabledColor)
        .Type(TypeInfoTColor())
        .Default(0xC0C0C0)
        .Property("DisabledBorder", &TStyEdit::DisabledBorder, &TStyEdit::SetDisabledBorder)
        .Default(true)
        .Property("Flat", &TStyEdit::Flat, &TStyEdit::SetFlat)
        .Default(false)
        .Property("FlatLineColor", &TStyEdit::FlatLineColor, &TStyEdit::SetFlatLineColor)
        .Type(TypeInfoTColor())
        .Default(0)
        .Property("FlatParentColor", &TStyEdit::FlatParentColor, &TStyEdit::SetFlatParentColor)
        .Default(true)
        .Property("SoftBorder", &TStyEdit::SoftBorder, &TStyEdit::SetSoftBorder)
        .Default(false)
        .Property("EmptyText", &TStyEdit::EmptyText, &TStyEdit::SetEmptyText)
        .Property("ShowURL", &TStyEdit::ShowURL, &TStyEdit::SetShowURL)
        .Default(false)
        .Property("URLColor", &TStyEdit::URLColor, &TStyEdit::SetURLColor)
        .Type(TypeInfoTColor())
        .Default(0xFF0000)
        .Property("Color", &TStyEdit::Color, &TStyEdit::SetColor)
        .Type(TypeInfoTColor())
        .Property("Enabled", &TStyEdit::Enabled, &TStyEdit::SetEnabled)
        .Default(true)
        .Property("OnLabelClick", &TStyEdit::OnLabelClick, [](TStyEdit& e, TNotifyEvent v) { e.OnLabelClick() = v; })
        .Property("OnLabelDblClick", &TStyEdit::OnLabelDblClick,
                  [](TStyEdit& e, TNotifyEvent v) { e.OnLabelDblClick() = v; })
        .Property("OnURLClick", &TStyEdit::OnURLClick)
        .Property("OleDropTarget", &TStyEdit::OleDropTarget, &TStyEdit::SetOleDropTarget)
        .Default(false)
        .Property("OleDropSource", &TStyEdit::OleDropSource, &TStyEdit::SetOleDropSource)
        .Default(false)
        .Property("Lookup", &TStyEdit::Lookup, &TStyEdit::SetLookup)
        .Property("Persistence", &TStyEdit::Persistence, &TStyEdit::SetPersistence)
        .Property("OnLookupSelect", &TStyEdit::OnLookupSelect)
        .Property("OnLookupIndexSelect", &TStyEdit::OnLookupIndexSelect)
        .Property("Version", &TStyEdit::Version, &TStyEdit::SetVersion);

}  // namespace
