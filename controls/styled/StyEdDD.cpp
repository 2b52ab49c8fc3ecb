/*
 * Carries text and file lists through drag and drop in both directions. On the receiving side
 * DragEnter decides whether the data is acceptable, and DragOver and Drop rely on that stored
 * answer, so DragEnter has to come first. Drop then reads a data object through TEnumFormats, or
 * takes the plain fields, and hands the result to the virtual operations. On the giving side
 * StartTextDrag wraps the text in a data object that renders it on request, while the drop source
 * decides when the drag ends. Both sides share one registered rich-text id.
 */
#include "controls/styled/StyEdDD.h"

#include "controls/styled/StyEdit.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Zero means not registered yet; the first TEnumFormats constructed fills it in, and it then stays
// for the whole program.
Word richTextFormat = 0;
const bool richTextEnabled = false;

bool TextFormatOffered(Word Format)
{
    // The test against 0 keeps an unregistered id from matching a request whose format is 0.
    return Format == CF_TEXT || Format == CF_UNICODETEXT || (richTextEnabled && Format != 0 && Format == richTextFormat);
}

// The entries the source's enumerator gives, in order (the rich-text id as registered so far).
TFormatEtc SourceFormat(Integer Index)
{
    TFormatEtc format;
    format.cfFormat = Index == 0 ? CF_TEXT : Index == 1 ? CF_UNICODETEXT : richTextFormat;
    return format;
}

constexpr Integer SourceFormats = 3;

}  // namespace

Word RichTextFormat()
{
    return richTextFormat;
}

bool RichTextEnabled()
{
    return richTextEnabled;
}

Integer TAEDropTarget::EffectOf(Cardinal KeyState)
{
    return (KeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

Integer TAEDropTarget::DragEnter(const TDropData& Data, Cardinal KeyState, const TPoint&)
{
    if (Data.Object) {
        TEnumFormats formats(Data.Object);
        // Each query walks the object's whole format list again. The TEnumFormats constructor
        // throws when the object gives no enumerator.
        acceptable_ = formats.HasText() || formats.HasFiles() || (richTextEnabled && formats.HasRichText());
    } else {
        acceptable_ = Data.HasText || !Data.Files.empty();
    }
    return acceptable_ ? EffectOf(KeyState) : DROPEFFECT_NONE;
}

Integer TAEDropTarget::DragOver(Cardinal KeyState, const TPoint& Point)
{
    if (!acceptable_) return DROPEFFECT_NONE;
    // The virtual hook can refuse single points, but it is asked only when DragEnter found the
    // data acceptable.
    bool allow = true;
    DraggingOver(Point, allow);
    return allow ? EffectOf(KeyState) : DROPEFFECT_NONE;
}

Integer TAEDropTarget::Drop(const TDropData& Data, Cardinal KeyState, const TPoint& Point)
{
    if (!acceptable_) return DROPEFFECT_NONE;
    if (Data.Object) {
        TEnumFormats formats(Data.Object);
        // Rich text and plain text exclude each other, so one drop inserts text once. Files are
        // tested separately: an object offering both CF_TEXT and CF_HDROP reaches TextDropped
        // first and FilesDropped second.
        if (richTextEnabled && formats.HasRichText()) RichTextDropped(Point, formats.RichText());
        else if (formats.HasText()) TextDropped(Point, formats.Text());
        if (formats.HasFiles()) {
            const TStringList& files = formats.Files();
            std::vector<AnsiString> names;
            for (Integer i = 0; i < files.Count(); ++i) names.push_back(files[i]);
            FilesDropped(Point, names);
        }
    } else {
        if (Data.HasText) TextDropped(Point, Data.Text);
        if (!Data.Files.empty()) FilesDropped(Point, Data.Files);
    }
    return EffectOf(KeyState);
}

HRESULT TAEDropSource::QueryContinueDrag(bool EscapePressed, Cardinal KeyState)
{
    // Escape is tested first, so it cancels even when the left button is released at the same
    // moment.
    if (EscapePressed) return DRAGDROP_S_CANCEL;
    if (!(KeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT TAEDropSource::GiveFeedback(Integer Effect)
{
    // Kept for StartTextDrag, whose callback reports a cancel when the last feedback showed no
    // effect.
    lastNone_ = Effect == DROPEFFECT_NONE;
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

HRESULT TSourceDataObject::QueryGetData(const TFormatEtc& Format)
{
    // tymed is a set of bits, so a request that accepts global memory among other media passes as
    // well.
    const bool ok = Format.dwAspect == DVASPECT_CONTENT && (Format.tymed & TYMED_HGLOBAL) && TextFormatOffered(Format.cfFormat);
    return ok ? S_OK : DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(const TFormatEtc& Format, TStgMedium& Medium)
{
    if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
    std::vector<char> memory;
    if (Format.cfFormat == CF_TEXT) {
        // The extra byte is the terminating zero: "abc" takes 4 bytes.
        memory.assign(text_.size() + 1, 0);
        std::memcpy(memory.data(), text_.data(), text_.size());
    } else if (Format.cfFormat == CF_UNICODETEXT) {
        const WideString wide = UTF8Decode(text_);
        // UTF-16 takes two bytes a unit plus two for the terminator, so "ab" takes 6 bytes.
        memory.assign(2 * wide.size() + 2, 0);
        std::memcpy(memory.data(), wide.data(), 2 * wide.size());
    } else {
        memory.assign(rich_.begin(), rich_.end());
    }
    Medium.tymed = TYMED_HGLOBAL;
    Medium.hGlobal = std::move(memory);
    // With no release object named, the receiver owns the medium.
    Medium.pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT TSourceDataObject::GetCanonicalFormatEtc(const TFormatEtc&, TFormatEtc& Out)
{
    // Cleared even though the call fails, so that the caller is not left with a stale pointer.
    Out.ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TSourceDataObject::EnumFormatEtc(Cardinal Direction, TInterfaceRef<IEnumFormatEtc>& Enum)
{
    if (Direction != DATADIR_GET) return E_NOTIMPL;
    Enum = new TSourceEnumFormatEtc;
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Next(Integer Count, TFormatEtc* Formats, Integer* Fetched)
{
    // A short answer still delivers what is left: asking a fresh enumerator for 5 gives 3 entries,
    // Fetched = 3 and S_FALSE.
    Integer given = 0;
    while (given < Count && pos_ < SourceFormats) Formats[given++] = SourceFormat(pos_++);
    if (Fetched) *Fetched = given;
    return given == Count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(Integer Count)
{
    pos_ += Count;
    // Position 3 is the end and still counts as success. From position 1, Skip(2) gives S_OK,
    // while Skip(3) reaches 4, is pulled back to 3 and gives S_FALSE.
    if (pos_ < 4) return S_OK;
    pos_ = 3;
    return S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Reset()
{
    pos_ = 0;
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Clone(TInterfaceRef<IEnumFormatEtc>& Enum)
{
    Enum = new TSourceEnumFormatEtc;
    return S_OK;
}

TEnumFormats::TEnumFormats(TInterfaceRef<IDataObject> Data) : data_(std::move(Data))
{
    // The clipboard can always be opened here.
    if (richTextFormat == 0) richTextFormat = RegisterClipboardFormat("Rich Text Format");
    // HasFormat uses formats_ without a test, so an object without an enumerator must not get past
    // this constructor.
    if (!data_ || data_->EnumFormatEtc(DATADIR_GET, formats_) != S_OK || !formats_)
        throw EAssertionFailed("Cannot get the format enumerator");
}

bool TEnumFormats::HasFormat(Word Format)
{
    // Rewinding lets the queries come in any order. On a match format_ keeps the entry found, and
    // Read builds its request from it.
    formats_->Reset();
    valid_ = false;
    while (formats_->Next(1, &format_, nullptr) == S_OK) {
        if (format_.cfFormat == Format) return valid_ = true;
    }
    return false;
}

bool TEnumFormats::Read(Word Format, TStgMedium& Medium)
{
    if (!HasFormat(Format)) return false;
    TFormatEtc request = format_;
    // The other fields stay as the source listed them; only the medium is narrowed to memory, the
    // one kind the readers here can parse.
    request.tymed = TYMED_HGLOBAL;
    return data_->GetData(request, Medium) == S_OK && Medium.tymed == TYMED_HGLOBAL;
}

AnsiString TEnumFormats::ReadText(Word Format)
{
    TStgMedium medium;
    if (Format == 0 || !Read(Format, medium)) return {};
    // The block may be longer than the text, so reading stops at the first zero, or at the block's
    // end when there is none. A failed read and an empty text both give an empty string.
    const auto end = std::find(medium.hGlobal.begin(), medium.hGlobal.end(), '\0');
    return AnsiString(medium.hGlobal.begin(), end);
}

const TStringList& TEnumFormats::Files()
{
    // The returned reference is to this member, so the next call overwrites the list an earlier
    // caller still holds.
    files_.Clear();
    TStgMedium medium;
    if (!Read(CF_HDROP, medium)) return files_;
    // The record: offset of the names (4 bytes), the drop point (8), non-client flag (4), wide flag (4).
    const std::vector<char>& bytes = medium.hGlobal;
    if (bytes.size() < 20) return files_;
    uint32_t offset = 0, wide = 0;
    std::memcpy(&offset, bytes.data(), 4);
    std::memcpy(&wide, bytes.data() + 16, 4);
    const size_t unit = wide ? 2 : 1;
    // Names lie one after another, each closed by a zero unit, and an empty name ends the list.
    // With wide names at offset 20, "ab" fills bytes 20 to 23, its zero is at 24 and the next name
    // starts at 26.
    for (size_t at = offset; at + unit <= bytes.size();) {
        WideString name;
        for (; at + unit <= bytes.size(); at += unit) {
            char16_t c = 0;
            if (wide) std::memcpy(&c, bytes.data() + at, 2);
            else c = static_cast<unsigned char>(bytes[at]);
            if (c == 0) break;
            name += c;
        }
        at += unit;
        if (name.empty()) break;
        // Single-byte names were widened only to share the loop, so they are narrowed back to
        // their bytes before the conversion.
        files_.Add(wide ? UTF8Encode(name) : AnsiToUtf8(AnsiString(name.begin(), name.end())));
    }
    return files_;
}

void StartTextDrag(TWinControl* Source, const AnsiString& Text, const AnsiString& RichText, Integer AllowedEffects,
                   const TDragFinished& Finished)
{
    TInterfaceRef<TAEDropSource> source(new TAEDropSource);
    // The text goes only in the data object: targets read it in the formats it offers.
    TDropData data;
    data.Object = TInterfaceRef<IDataObject>(new TSourceDataObject(Text, RichText));
    // The callback holds its own reference to the source, which keeps the last feedback readable
    // when the drag finishes.
    DoDragDrop(Source, data, source, AllowedEffects, [source, Finished](HRESULT Result, Integer Effect) {
        if (Finished) Finished(source->LastFeedbackNone() ? DRAGDROP_S_CANCEL : Result, Effect);
    });
}

void TEditDropTarget::DraggingOver(const TPoint& Point, bool& Allow)
{
    Allow = true;
    edit_.MoveDropCaret(edit_.ScreenToClient(Point));
}

void TEditDropTarget::DragLeave()
{
    edit_.MoveDropCaret(std::nullopt);
}

void TEditDropTarget::TextDropped(const TPoint& Point, const AnsiString& Text)
{
    // The edit holds a single line, so the text is cut at the first '\r' or '\n', whichever comes
    // first: "one\r\ntwo" inserts "one". Without a line break both cuts leave it whole.
    AnsiString line = Text.substr(0, Text.find('\r'));
    line = line.substr(0, line.find('\n'));
    // TextDropped is not given the key state, so it is asked for here; Ctrl means copy, as in
    // EffectOf.
    edit_.InsertDropped(edit_.ScreenToClient(Point), line, (DragKeyState() & MK_CONTROL) != 0);
}
