#pragma once
// Drag and drop for the typed edit: a drop target base that accepts text and file lists (Ctrl copies,
// else the data moves) and hands them to four virtual operations, the edit's own target, and the
// dragging side: a drop source, a data object offering the text, its format enumerator, and a reader
// of the formats a dropped data object offers.

#include "platform/rtl/StringList.h"
#include "platform/ui/DragDrop.h"

#include <vector>

// The id of "Rich Text Format" (0 until a TEnumFormats registers it) and whether rich text is taken
// and given at all (it never is).
Word RichTextFormat();
bool RichTextEnabled();

class TAEDropTarget : public IDropTarget {
public:
    Integer DragEnter(const TDropData& Data, Cardinal KeyState, const TPoint& Point) override;
    Integer DragOver(Cardinal KeyState, const TPoint& Point) override;
    void DragLeave() override {}
    Integer Drop(const TDropData& Data, Cardinal KeyState, const TPoint& Point) override;

protected:
    virtual void TextDropped(const TPoint& Point, const AnsiString& Text) {}
    virtual void RichTextDropped(const TPoint& Point, const AnsiString& Text) {}
    virtual void FilesDropped(const TPoint& Point, const std::vector<AnsiString>& Files) {}
    virtual void DraggingOver(const TPoint& Point, bool& Allow) { Allow = true; }

private:
    static Integer EffectOf(Cardinal KeyState);
    bool acceptable_ = false;
};

class TAEDropSource : public TInterfacedObject, public IDropSource {
public:
    HRESULT QueryContinueDrag(bool EscapePressed, Cardinal KeyState) override;
    HRESULT GiveFeedback(Integer Effect) override;
    bool LastFeedbackNone() const { return lastNone_; }

private:
    bool lastNone_ = false;
};

class TSourceDataObject : public TInterfacedObject, public IDataObject {
public:
    TSourceDataObject(AnsiString Text, AnsiString RichText) : text_(std::move(Text)), rich_(std::move(RichText)) {}
    HRESULT GetData(const TFormatEtc& Format, TStgMedium& Medium) override;
    HRESULT GetDataHere(const TFormatEtc&, TStgMedium&) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const TFormatEtc& Format) override;
    HRESULT GetCanonicalFormatEtc(const TFormatEtc& In, TFormatEtc& Out) override;
    HRESULT SetData(const TFormatEtc&, const TStgMedium&, bool) override { return DV_E_FORMATETC; }
    HRESULT EnumFormatEtc(Cardinal Direction, TInterfaceRef<IEnumFormatEtc>& Enum) override;
    HRESULT DAdvise(const TFormatEtc&, Cardinal, IInterface*, Cardinal&) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(Cardinal) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(TInterfaceRef<IInterface>&) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    AnsiString text_;
    AnsiString rich_;
};

// Plain text, Unicode text and rich text, in that order.
class TSourceEnumFormatEtc : public TInterfacedObject, public IEnumFormatEtc {
public:
    HRESULT Next(Integer Count, TFormatEtc* Formats, Integer* Fetched) override;
    HRESULT Skip(Integer Count) override;
    HRESULT Reset() override;
    HRESULT Clone(TInterfaceRef<IEnumFormatEtc>& Enum) override;

private:
    Integer pos_ = 0;
};

// Reads the formats a dropped data object offers.
class TEnumFormats : public TObject {
public:
    explicit TEnumFormats(TInterfaceRef<IDataObject> Data);
    bool HasFormat(Word Format);
    bool HasText() { return HasFormat(CF_TEXT); }
    bool HasFiles() { return HasFormat(CF_HDROP); }
    bool HasRichText() { return RichTextFormat() != 0 && HasFormat(RichTextFormat()); }
    AnsiString Text() { return ReadText(CF_TEXT); }
    AnsiString RichText() { return ReadText(RichTextFormat()); }
    // The names of a dropped-files record (offset of the names, wide flag, names up to an empty one).
    const TStringList& Files();

private:
    bool Read(Word Format, TStgMedium& Medium);
    AnsiString ReadText(Word Format);

    TInterfaceRef<IDataObject> data_;
    TInterfaceRef<IEnumFormatEtc> formats_;
    TFormatEtc format_;
    bool valid_ = false;
    TStringList files_;
};

// Drags Text (and RichText when it is offered) from Source; Finished hears DRAGDROP_S_CANCEL when the
// last feedback showed no effect, else the drag's result.
void StartTextDrag(TWinControl* Source, const AnsiString& Text, const AnsiString& RichText, Integer AllowedEffects,
                   const TDragFinished& Finished);

class TStyEdit;

class TEditDropTarget : public TAEDropTarget {
public:
    explicit TEditDropTarget(TStyEdit& Edit) : edit_(Edit) {}
    void DragLeave() override;

protected:
    void TextDropped(const TPoint& Point, const AnsiString& Text) override;
    void DraggingOver(const TPoint& Point, bool& Allow) override;

private:
    TStyEdit& edit_;
};
