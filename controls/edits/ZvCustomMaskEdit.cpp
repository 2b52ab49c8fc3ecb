/*
 * Runs keys, wheel steps, focus changes, pasted text and the edit's own deletions through the
 * typed model and shows what comes back. The usual path is Sync, one call on typed_, then Apply;
 * setting a value or a data type writes the text with SetWideText instead. Apply changes the text
 * through the same edit whose change hooks call the model, so applying_ marks that stretch and
 * Adjusting() makes those hooks stand aside, as they also do while a form is loading. The static
 * objects at the end register the class and its stored values.
 */
#include "controls/edits/ZvCustomMaskEdit.h"

#include "controls/foundation/ZvApplication.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/Dialogs.h"
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/ui/VirtualKeys.h"

TZvCustomMaskEdit::TZvCustomMaskEdit(TComponent* AOwner)
    : TZvCustomEdit(AOwner), typed_(std::make_unique<TZvMaskEditModel>(FormatSettings()))
{
    typed_->EventSender = this;
    typed_->KeyState = &keyState_;
    typed_->OnValidationError = TNotifyEvent::Bind([this](TObject*) { ValidationError(); });
    // The event member is tested when the model fires, not here, so a handler assigned after
    // construction is still reached.
    typed_->OnCustomMaskChar = TZvCustomMaskCharEvent::Bind([this](TObject*, bool& Accept, Integer Position, WideChar Ch) {
        if (OnCustomMaskChar) OnCustomMaskChar(this, Accept, Position, Ch);
    });
    typed_->OnRangeError = TZvRangeErrorEvent::Bind([this](TObject*, Double& Value, Double Max, Double Min) {
        if (OnRangeError) OnRangeError(this, Value, Max, Min);
    });
    if (typed_->SeparatorsClash()) ShowMessage("Decimal and thousand separators must differ!");
}

TZvCustomMaskEdit::~TZvCustomMaskEdit()
{
    // The key state belongs to the application and outlives this edit, so a state the model still
    // holds is handed back before the model goes.
    if (typed_->HoldsKeyState()) ZvApplication()->SetKeyState(typed_->SavedKeyState());
}

void TZvCustomMaskEdit::ValidationError()
{
    if (OnValidationError) OnValidationError(this, 1);
}

void TZvCustomMaskEdit::Sync()
{
    typed_->Text = WideText();
    typed_->SelStart = Model().SelStart();
    typed_->SelLength = Model().SelLength();
    typed_->MaxLength = MaxLength();
    // A disabled edit counts as read-only for the model, which knows nothing of Enabled.
    typed_->ReadOnly = ReadOnly() || !Enabled();
    keyState_ = ZvApplication()->KeyState();
}

void TZvCustomMaskEdit::Apply()
{
    // The model changes keyState_ through the pointer set in the constructor; the application is
    // told only when it differs from the current state.
    if (keyState_ != ZvApplication()->KeyState()) ZvApplication()->SetKeyState(keyState_);
    const bool sameSelection = typed_->SelStart == Model().SelStart() && typed_->SelLength == Model().SelLength();
    if (typed_->Text == WideText() && sameSelection) return;
    if (typed_->Text != WideText()) {
        // The whole text is replaced as one insertion, with SetWideText as the fallback when the
        // insertion is refused. Without applying_ AfterChange would format the result again and
        // CaretMoved would overwrite the model's selection before it is used below.
        applying_ = true;
        Model().SelectAll();
        if (!InsertText(typed_->Text)) SetWideText(typed_->Text);
        applying_ = false;
    }
    // Caret and selection come after the text, because replacing the text moves both.
    Model().SetCaretPos(typed_->SelStart, false);
    Model().SetSelLength(typed_->SelLength);
    RepaintText(CaretPos());
    UpdateCaret();
}

void TZvCustomMaskEdit::SetDataType(TZvMaskDataType Value)
{
    Sync();
    typed_->SetDataType(Value);
    SetWideText(typed_->Text);
}

void TZvCustomMaskEdit::SetValue(Double Value)
{
    Sync();
    typed_->SetValue(Value);
    SetWideText(typed_->Text);
}

bool TZvCustomMaskEdit::StoredValue(TFormValue& Value)
{
    if (!ValueStored()) return false;
    switch (DataType()) {
    case mdInteger:
        Value.Kind = TFormValueKind::Integer;
        Value.Integer = AsInteger();
        break;
    case mdWord:
        Value.Kind = TFormValueKind::Integer;
        Value.Integer = AsWord();
        break;
    default:
        Value.Kind = TFormValueKind::Float;
        // The order of the data types matters here: currency is picked out first, what remains up
        // to mdThousands is read as a plain number, and anything later as a date or time.
        Value.Float = DataType() == mdCurrency ? AsCurrency() : DataType() <= mdThousands ? AsFloat() : AsDateTime();
    }
    return true;
}

void TZvCustomMaskEdit::CheckRange()
{
    Sync();
    typed_->CheckRange();
    Apply();
}

void TZvCustomMaskEdit::Step(Integer Delta)
{
    Sync();
    typed_->Step(Delta);
    Apply();
}

void TZvCustomMaskEdit::Loaded()
{
    TZvCustomEdit::Loaded();
    // AfterChange formats nothing while csLoading is set, so the text is brought into shape once
    // here, when the properties it depends on have been read.
    Sync();
    typed_->Loaded();
    SetWideText(typed_->Text);
}

void TZvCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // A key with Ctrl, Alt or Shift goes straight to the base edit; the model sees only plain keys
    // and a key it takes is set to 0.
    const bool plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) && !Shift.Contains(ssShift);
    if (plain && Enabled()) {
        Sync();
        const bool taken = typed_->KeyDown(Key);
        Apply();
        if (taken) {
            Key = 0;
            return;
        }
    }
    TZvCustomEdit::KeyDown(Key, Shift);
}

void TZvCustomMaskEdit::KeyPress(WideChar& Key)
{
    // The call skips TZvCustomEdit's KeyPress on purpose of order: the character is entered by the
    // model and Apply, and must not be inserted a second time. A handler that sets Key to 0 ends
    // it here.
    TZvCustomBevelPanel::KeyPress(Key);
    if (Key == 0 || !Enabled()) return;
    Sync();
    if (typed_->KeyPress(Key)) Apply();
}

bool TZvCustomMaskEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TZvCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One message is one step, whatever its size: a WheelDelta of 120 and one of 360 both step by
    // 1.
    Step(WheelDelta > 0 ? 1 : -1);
    return true;
}

void TZvCustomMaskEdit::DoEnter()
{
    Sync();
    typed_->FocusEnter();
    Apply();
    TZvCustomEdit::DoEnter();
}

void TZvCustomMaskEdit::DoExit()
{
    TZvCustomEdit::DoExit();
    Sync();
    const bool valid = typed_->FocusExit();
    Apply();
    // An invalid text takes the focus back, but not while the edit is being destroyed or cannot
    // receive it.
    if (!valid && !ComponentState().Contains(csDestroying) && CanFocus()) SetFocus();
}

Integer TZvCustomMaskEdit::CharIndexAt(Integer X)
{
    const Integer index = TZvCustomEdit::CharIndexAt(X);
    if (!typed_->HasFields()) return index;
    Sync();
    return typed_->FieldStart(index);
}

void TZvCustomMaskEdit::CaretMoved()
{
    // The caret also moves while Apply replaces the text; a Sync at that point would copy a
    // half-applied state over the model's result.
    if (typed_->HasFields() && !applying_) {
        Sync();
        typed_->ClickAt(CaretPos());
        Model().SetCaretPos(typed_->SelStart, false);
        Model().SetSelLength(typed_->SelLength);
    }
    TZvCustomEdit::CaretMoved();
}

void TZvCustomMaskEdit::DblClick()
{
    if (typed_->HasFields()) TZvCustomBevelPanel::DblClick();
    else TZvCustomEdit::DblClick();
}

// The decimal separator of the fixed, grouped and currency types stays where it is.
bool TZvCustomMaskEdit::CanModify()
{
    if (!TZvCustomEdit::CanModify()) return false;
    const TZvMaskDataType type = DataType();
    if (Adjusting() || (type != mdFixed && type != mdThousands && type != mdCurrency)) return true;
    // Only a selection of exactly the separator is refused: with "." as separator in "12.50",
    // selecting "." blocks the change, while selecting ".5" lets it through.
    return !(Model().SelLength() == 1 && Model().SelText()[0] == typed_->TypeDecimalSeparator());
}

// A deleted stretch of a mask leaves the mask's own empty stretch.
void TZvCustomMaskEdit::PrepareDelete(WideString& Text)
{
    TZvCustomEdit::PrepareDelete(Text);
    if (Adjusting() || DataType() != mdMask) return;
    const WideString empty = typed_->EmptyMaskText();
    const Integer at = Model().SelStart();
    // SelStart counts from 1, substr from 0. With an empty mask text of "__-__", deleting two
    // characters at position 4 takes substr(3, 2), which is "__".
    if (at >= 1 && static_cast<size_t>(at) <= empty.size())
        Text = empty.substr(static_cast<size_t>(at) - 1, static_cast<size_t>(Model().SelLength()));
}

void TZvCustomMaskEdit::GetValidatedText(WideString& Text)
{
    Text = typed_->ValueText(WideText());
}

void TZvCustomMaskEdit::BeforeChange()
{
    TZvCustomEdit::BeforeChange();
    if (!Adjusting()) typed_->PreviousText = WideText();
}

// A change the edit made itself (deleting, cutting, pasting, undo) is formatted again.
void TZvCustomMaskEdit::AfterChange()
{
    TZvCustomEdit::AfterChange();
    if (Adjusting()) return;
    const WideString previous = typed_->PreviousText;
    Sync();
    typed_->PreviousText = previous;
    // The model continues from the caret with nothing selected, since the edit has already carried
    // out the change.
    typed_->SelStart = Model().CaretPos();
    typed_->SelLength = 0;
    typed_->TextChanged();
    if (typed_->Text != WideText()) Apply();
}

bool TZvCustomMaskEdit::CutToClipboard()
{
    Sync();
    // Cutting is treated as inserting an empty text, so the model can refuse it before the
    // clipboard is touched.
    if (!typed_->CanInsert(WideString())) return false;
    return TZvCustomEdit::CutToClipboard();
}

bool TZvCustomMaskEdit::PasteFromClipboard()
{
    // The base paste is not called, so its conditions are tested here; a text the model refuses
    // leaves the edit as it was.
    if (!Options().Contains(eoAllowPaste) || ReadOnly() || !Enabled()) return false;
    Sync();
    if (!typed_->InsertText(ClipboardGetWideText())) return false;
    Apply();
    return true;
}

namespace {

const TPublished<TZvCustomMaskEdit> customMaskEdit;

// "Value" holds the value of the numeric, currency, date and time types; older descriptions hold dates
// and times as "DateTime".
const int definedValues = [] {
    DefineFormProperty(
        ClassOf<TZvCustomMaskEdit>(), "Value",
        [](TObject* Instance, const TFormValue& Value) {
            static_cast<TZvCustomMaskEdit*>(Instance)->SetValue(static_cast<Double>(
                Value.Kind == TFormValueKind::Float ? Value.Float : static_cast<Extended>(Value.Integer)));
        },
        [](TObject* Instance, TFormValue& Value) { return static_cast<TZvCustomMaskEdit*>(Instance)->StoredValue(Value); });
    DefineFormProperty(ClassOf<TZvCustomMaskEdit>(), "DateTime", [](TObject* Instance, const TFormValue& Value) {
        auto* edit = static_cast<TZvCustomMaskEdit*>(Instance);
        const TZvMaskDataType type = edit->DataType();
        // The value is dropped unless the type is already a date or time one, so the data type has
        // to be read before it. No writer is given: this name is only read.
        if (type == mdDate || type == mdTime || type == mdDateTime) edit->SetValue(static_cast<Double>(Value.Float));
    });
    return 0;
}();

}  // namespace
