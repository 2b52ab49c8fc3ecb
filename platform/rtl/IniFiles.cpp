/*
 * Stores typed values as text under a section and a name, on top of a TIniDocument. The
 * TCustomIniFile methods convert between a type and text and pass through ReadString and
 * WriteString. TDocumentIniFile answers reads from the document that Current returns and hands
 * edits to Change as functions that report whether something changed. TMemIniFile loads its
 * document at construction and writes it out in UpdateFile, while TIniFile compares file stamps
 * before each access and writes each change at once.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

AnsiString BytesToHexText(const AnsiString& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    AnsiString text;
    text.reserve(bytes.size() * 2);
    // The unsigned type keeps the shifted value within 0 to 15; a negative char would index
    // outside digits.
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False when text is not an even number of hexadecimal digits.
bool HexTextToBytes(const AnsiString& text, AnsiString& bytes)
{
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigitValue(text[i]), low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // For "A5" this is 10 << 4 | 5 = 165.
        bytes += static_cast<char>(high << 4 | low);
    }
    return true;
}

// Replaces the content of Strings by lines inside one update bracket.
void FillStrings(TStrings* Strings, const std::vector<AnsiString>& lines)
{
    // The destructor closes the update bracket even when Clear or Add throws.
    struct TUpdate {
        TStrings* strings;
        explicit TUpdate(TStrings* s) : strings(s) { strings->BeginUpdate(); }
        ~TUpdate() { strings->EndUpdate(); }
    } update(Strings);
    Strings->Clear();
    for (const AnsiString& line : lines) Strings->Add(line);
}

}  // namespace

// ---- TCustomIniFile: typed values as text

Integer TCustomIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, Integer Default)
{
    // A missing key reads as "", which is no number, so it ends in Default just like unreadable
    // text.
    return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, Integer Value)
{
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default)
{
    // Any number but 0 counts as true. A word such as "true" is no number and gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}

Double TCustomIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Name, Double Default,
                                 const TFormatSettings& Settings)
{
    // The text must be read with settings that match those it was written with, as the decimal
    // separator comes from them. The date and time methods below depend on their settings in the
    // same way.
    return static_cast<Double>(StrToFloatDef(ReadString(Section, Name, ""), Default, Settings));
}

void TCustomIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Name, Double Value,
                                const TFormatSettings& Settings)
{
    WriteString(Section, Name, FloatToStr(Value, Settings));
}

TDateTime TCustomIniFile::ReadDate(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                                   const TFormatSettings& Settings)
{
    return StrToDateDef(ReadString(Section, Name, ""), Default, Settings);
}

void TCustomIniFile::WriteDate(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                               const TFormatSettings& Settings)
{
    WriteString(Section, Name, DateToStr(Value, Settings));
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                                   const TFormatSettings& Settings)
{
    return StrToTimeDef(ReadString(Section, Name, ""), Default, Settings);
}

void TCustomIniFile::WriteTime(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                               const TFormatSettings& Settings)
{
    WriteString(Section, Name, TimeToStr(Value, Settings));
}

TDateTime TCustomIniFile::ReadDateTime(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                                       const TFormatSettings& Settings)
{
    return StrToDateTimeDef(ReadString(Section, Name, ""), Default, Settings);
}

void TCustomIniFile::WriteDateTime(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                                   const TFormatSettings& Settings)
{
    WriteString(Section, Name, DateTimeToStr(Value, Settings));
}

// Returns the number of bytes written to the stream. A result of 0 covers a missing key, an empty
// value and malformed text alike; in the malformed case the stream is not touched.
Integer TCustomIniFile::ReadBinaryStream(const AnsiString& Section, const AnsiString& Name, TStream* Value)
{
    AnsiString bytes;
    if (!HexTextToBytes(ReadString(Section, Name, ""), bytes)) return 0;
    Value->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    return static_cast<Integer>(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const AnsiString& Section, const AnsiString& Name, TStream* Value)
{
    // Takes what lies between the current position and the end, so a stream must be rewound to be
    // stored whole. A position beyond the end counts as nothing left.
    AnsiString bytes(static_cast<size_t>(std::max<Int64>(0, Value->Size() - Value->Position())), '\0');
    Value->ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    WriteString(Section, Name, BytesToHexText(bytes));
}

// ---- TDocumentIniFile

AnsiString TDocumentIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default)
{
    AnsiString value;
    // Default stands in only for a missing key; a key with an empty value returns "".
    return Current().Read(Section, Ident, value) ? value : Default;
}

void TDocumentIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    Change([&](TIniDocument& document) {
        document.Write(Section, Ident, Value);
        // Reports a change even when the new value equals the old one. A refused name or value
        // leaves through the exception before this.
        return true;
    });
}

bool TDocumentIniFile::SectionExists(const AnsiString& Section)
{
    return Current().SectionExists(Section);
}

bool TDocumentIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident)
{
    return Current().ValueExists(Section, Ident);
}

void TDocumentIniFile::ReadSection(const AnsiString& Section, TStrings* Strings)
{
    FillStrings(Strings, Current().KeyNames(Section));
}

void TDocumentIniFile::ReadSections(TStrings* Strings)
{
    FillStrings(Strings, Current().SectionNames());
}

void TDocumentIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    FillStrings(Strings, Current().SectionLines(Section));
}

void TDocumentIniFile::EraseSection(const AnsiString& Section)
{
    // The result is false when the section was not there, and TIniFile then skips writing the
    // file.
    Change([&](TIniDocument& document) { return document.EraseSection(Section); });
}

void TDocumentIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    Change([&](TIniDocument& document) { return document.DeleteKey(Section, Ident); });
}

// A file that does not exist gives an empty document rather than an error.
TIniDocument TDocumentIniFile::ReadFile() const
{
    TIniDocument document;
    if (FileExists(FileName())) {
        TFileStream stream(FileName(), fmOpenRead | fmShareDenyWrite);
        document = TIniDocument(ReadToEnd(&stream));
    }
    // A new document ignores case, so the setting of the current one is carried over to survive a
    // reload.
    document.SetCaseSensitive(document_.CaseSensitive());
    return document;
}

// ---- TMemIniFile

TMemIniFile::TMemIniFile(const AnsiString& FileName) : TDocumentIniFile(FileName)
{
    // The base class has already built document_, whose case setting ReadFile consults.
    document_ = ReadFile();
}

void TMemIniFile::UpdateFile()
{
    WriteFileAtomically(FileName(), document_.Text());
}

void TMemIniFile::Clear()
{
    // Empties the document in memory only; the file keeps its content until UpdateFile.
    document_.Clear();
}

void TMemIniFile::GetStrings(TStrings* List)
{
    FillStrings(List, document_.Lines());
}

void TMemIniFile::SetStrings(TStrings* List)
{
    document_.SetLines(List->Text());
}

// Without Reload the document in memory stays, and the next UpdateFile writes it under the new
// name.
void TMemIniFile::Rename(const AnsiString& FileName, bool Reload)
{
    SetFileName(FileName);
    if (Reload) document_ = ReadFile();
}

// ---- TIniFile

TIniFile::TIniFile(const AnsiString& FileName) : TDocumentIniFile(FileName)
{
    ReloadIfChanged();
}

void TIniFile::ReloadIfChanged()
{
    // The stamp is taken before the read. If the file changes in between, the older stamp is
    // stored and the next access loads it again.
    TFileStamp now = FileStamp(FileName());
    if (now == stamp_) return;
    document_ = ReadFile();
    stamp_ = now;
}

// The reference is to document_, whose content a later reload or change replaces.
const TIniDocument& TIniFile::Current()
{
    ReloadIfChanged();
    return document_;
}

// Reloads first, so that the edit builds on the file's present content and does not overwrite what
// another program wrote earlier. The edit runs on a copy: if it or the write throws, document_ and
// stamp_ still describe the last state loaded or saved.
void TIniFile::Change(const TEdit& Edit)
{
    ReloadIfChanged();
    TIniDocument edited = document_;
    if (!Edit(edited)) return;
    WriteFileAtomically(FileName(), edited.Text());
    document_ = std::move(edited);
    // Taking the stamp again keeps the object's own write from looking like a foreign change and
    // causing a reload.
    stamp_ = FileStamp(FileName());
}
