// Form descriptions in the binary component stream: bytes -> the tree of FormParser.h.

#include "platform/classes/FormParser.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <cstring>

namespace {

// The position of each name is its byte in the stream: vaList is 1, vaInt8 is 2, vaString is 6.
// Inserting or reordering names changes the format that is read. vaNull, 0, also ends lists,
// collections and the children of an object.
enum TValueType : Byte {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

// Lists, collections and objects nest no deeper than this.
constexpr int MaxDepth = 64;

// Reads the stream in one forward pass by recursive descent, with pos_ as the only moving state.
// Peek serves where a byte decides whether something follows; everything else consumes what it
// reads. Every error ends the parse with an exception, so no partial tree gets out.
class TBinaryFormParser {
public:
    TBinaryFormParser(const std::vector<Byte>& Data, const AnsiString& FileName) : data_(Data), fileName_(FileName) {}

    TFormObject Run()
    {
        if (Take(4) != "TPF0") Fail("Invalid stream format");
        TFormObject object = Object(0);
        if (pos_ != data_.size()) Fail("Data after the object");
        return object;
    }

private:
    [[noreturn]] void Fail(const AnsiString& Message) const { throw EParserError(fileName_ + ": " + Message); }

    Byte Next()
    {
        if (pos_ >= data_.size()) Fail("Unexpected end of stream");
        return data_[pos_++];
    }
    Byte Peek() const
    {
        if (pos_ >= data_.size()) Fail("Unexpected end of stream");
        return data_[pos_];
    }
    AnsiString Take(size_t Count)
    {
        // Compares with what is left instead of adding to pos_, which could overflow for a huge
        // Count. pos_ never passes the size, so the subtraction can't wrap.
        if (Count > data_.size() - pos_) Fail("Unexpected end of stream");
        AnsiString bytes(reinterpret_cast<const char*>(data_.data() + pos_), Count);
        pos_ += Count;
        return bytes;
    }
    // Little-endian, Size bytes, sign-extended.
    Int64 Signed(int Size)
    {
        const AnsiString bytes = Take(static_cast<size_t>(Size));
        UInt64 value = 0;
        // Goes from the last byte to the first, as the last is the most significant. The bytes FE
        // FF give 0xFFFE; shifting up by 48 and back down copies the sign bit and yields -2. For
        // eight bytes the shift is 0.
        for (int i = Size - 1; i >= 0; --i) value = value << 8 | static_cast<Byte>(bytes[static_cast<size_t>(i)]);
        const int unused = 64 - 8 * Size;
        return static_cast<Int64>(value << unused) >> unused;
    }
    size_t Length32()
    {
        const Int64 length = Signed(4);
        if (length < 0) Fail("Invalid length");
        return static_cast<size_t>(length);
    }
    AnsiString ShortString() { return Take(Next()); }
    template <class T>
    T Raw()
    {
        T value;
        const AnsiString bytes = Take(sizeof(T));
        // Copies the bytes because the value may lie at any offset in the stream, where a cast
        // pointer could be misaligned.
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }
    // The ten bytes of an 80-bit extended: 64-bit mantissa with its leading one, 15-bit exponent, sign.
    Extended Extended80()
    {
        const auto mantissa = static_cast<UInt64>(Signed(8));
        const auto top = static_cast<UInt64>(Signed(2)) & 0xFFFF;
        const int exponent = static_cast<int>(top & 0x7FFF);
        // The mantissa is read as a whole number, so 63 more is taken off the exponent for its
        // fraction bits. A mantissa of 2^63 with exponent 16383 gives 2^63 * 2^-63 = 1.
        const Extended magnitude = std::ldexp(static_cast<Extended>(mantissa), exponent - 16383 - 63);
        return top & 0x8000 ? -magnitude : magnitude;
    }

    TFormValue Value(int Depth)
    {
        if (Depth > MaxDepth) Fail("Nesting too deep");
        TFormValue value;
        const Byte type = Next();
        switch (type) {
            case vaInt8: case vaInt16: case vaInt32: case vaInt64:
                // Only the number is stored; Kind stays as TFormValue initialises it.
                value.Integer = Signed(type == vaInt8 ? 1 : type == vaInt16 ? 2 : type == vaInt32 ? 4 : 8);
                break;
            case vaExtended: return Float(Extended80());
            case vaSingle: return Float(Raw<float>());
            case vaDate: case vaDouble: return Float(Raw<double>());
            // Currency is a whole number of ten-thousandths: 12500 stands for 1.25.
            case vaCurrency: return Float(static_cast<Extended>(Signed(8)) / 10000);
            // Strings leave here as UTF-8 whatever their source: the two ANSI forms are converted,
            // the UTF-8 form is taken as it is and the wide form is encoded.
            case vaString: return Text(TFormValueKind::String, AnsiToUtf8(ShortString()));
            case vaLString: return Text(TFormValueKind::String, AnsiToUtf8(Take(Length32())));
            case vaUTF8String: return Text(TFormValueKind::String, Take(Length32()));
            case vaWString: return Text(TFormValueKind::String, WideText());
            case vaIdent: return Text(TFormValueKind::Ident, ShortString());
            case vaFalse: return Text(TFormValueKind::Ident, "False");
            case vaTrue: return Text(TFormValueKind::Ident, "True");
            case vaNil: return Text(TFormValueKind::Ident, "nil");
            case vaBinary: {
                value.Kind = TFormValueKind::Binary;
                const AnsiString bytes = Take(Length32());
                value.Data.assign(bytes.begin(), bytes.end());
                break;
            }
            case vaSet:
                value.Kind = TFormValueKind::Set;
                // A zero length byte reads as an empty name and ends the set, so an empty set is
                // just that byte.
                for (AnsiString name = ShortString(); !name.empty(); name = ShortString()) value.Elements.push_back(name);
                break;
            case vaList:
                value.Kind = TFormValueKind::List;
                while (Peek() != vaNull) value.Items.push_back(Value(Depth + 1));
                // Peek left the closing zero in place, so it is skipped here.
                ++pos_;
                break;
            case vaCollection:
                value.Kind = TFormValueKind::Collection;
                while (Peek() != vaNull) value.CollectionItems.push_back(CollectionItem(Depth + 1));
                ++pos_;
                break;
            default: Fail("Invalid property value type");
        }
        return value;
    }
    TFormValue Float(Extended Number) const
    {
        if (!std::isfinite(Number)) Fail("Invalid floating point value");
        TFormValue value;
        value.Kind = TFormValueKind::Float;
        value.Float = Number;
        return value;
    }
    static TFormValue Text(TFormValueKind Kind, const AnsiString& Content)
    {
        TFormValue value;
        value.Kind = Kind;
        value.Text = Content;
        return value;
    }
    AnsiString WideText()
    {
        const size_t count = Length32();
        // The length counts two-byte units. Halving the rest avoids overflow in count * 2 and
        // refuses a false length before the loop starts.
        if (count > (data_.size() - pos_) / 2) Fail("Unexpected end of stream");
        WideString text;
        // The mask removes the sign extension of units from 0x8000 up. Encoding waits for the
        // whole text, so that surrogate pairs stay together.
        for (size_t i = 0; i < count; ++i) text += static_cast<WideChar>(Signed(2) & 0xFFFF);
        return UTF8Encode(text);
    }

    std::vector<TFormProperty> Properties(int Depth)
    {
        std::vector<TFormProperty> properties;
        for (AnsiString name = ShortString(); !name.empty(); name = ShortString()) {
            TFormProperty property;
            property.Name = name;
            property.Value = Value(Depth);
            properties.push_back(std::move(property));
        }
        return properties;
    }
    // An item may start with its order number, which the tree does not keep.
    TFormCollectionItem CollectionItem(int Depth)
    {
        const Byte type = Peek();
        if (type == vaInt8 || type == vaInt16 || type == vaInt32) Value(Depth);
        TFormCollectionItem item;
        item.Properties = Properties(Depth);
        return item;
    }

    // The prefix byte 0xF0 | flags: 1 inherited, 2 with a child position (which follows), 4 inline.
    TFormObject Object(int Depth)
    {
        if (Depth > MaxDepth) Fail("Nesting too deep");
        TFormObject object;
        // The byte here is either a prefix or the length of the class name; a high half of F marks
        // the prefix. With both flags 1 and 4 set, Inline wins.
        if ((Peek() & 0xF0) == 0xF0) {
            const Byte flags = Next() & 0x0F;
            if (flags & 1) object.Kind = TFormObjectKind::Inherited;
            if (flags & 4) object.Kind = TFormObjectKind::Inline;
            if (flags & 2) {
                const Byte type = Next();
                if (type != vaInt8 && type != vaInt16 && type != vaInt32) Fail("Invalid child position");
                // The position is read only to move past it; children keep the order of the
                // stream.
                Signed(type == vaInt8 ? 1 : type == vaInt16 ? 2 : 4);
            }
        }
        object.ClassName = ShortString();
        object.Name = ShortString();
        // An object without properties or children still ends with two zero bytes: an empty
        // property name, then the end of the children.
        object.Properties = Properties(Depth);
        while (Peek() != vaNull) object.Children.push_back(Object(Depth + 1));
        ++pos_;
        return object;
    }

    // A reference, so the bytes must outlive the parser; the parser made below lives for one call.
    const std::vector<Byte>& data_;
    AnsiString fileName_;
    size_t pos_ = 0;
};

}  // namespace

TFormObject ParseBinaryFormDescription(const std::vector<Byte>& Data, const AnsiString& FileName)
{
    return TBinaryFormParser(Data, FileName).Run();
}
