/*
 * Adapts a pair of stream callbacks to the property interface of form descriptions. Each read or
 * write passes the bytes through a memory stream that lives for that one call, so a callback must
 * not keep the pointer.
 */
#include "platform/graphics/BinaryProperty.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Streams.h"

void DefineBinaryFormProperty(TClass AClass, const AnsiString& Name, std::function<void(TObject*, TStream*)> Read,
                              std::function<void(TObject*, TStream*)> Write)
{
    TDefinedPropertyWriter writer;
    // Without Write the writer stays an empty function and is passed on as such.
    if (Write) {
        writer = [Write = std::move(Write)](TObject* Instance, TFormValue& Value) {
            TMemoryStream stream;
            Write(Instance, &stream);
            const auto* data = static_cast<const Byte*>(stream.Memory());
            Value.Kind = TFormValueKind::Binary;
            Value.Data.assign(data, data + stream.Size());
            return !Value.Data.empty();
        };
    }
    DefineFormProperty(
        AClass, Name,
        [Read = std::move(Read)](TObject* Instance, const TFormValue& Value) {
            if (Value.Kind != TFormValueKind::Binary) throw EPropertyError(rtlconsts::SInvalidPropertyValue);
            TMemoryStream stream;
            stream.WriteBuffer(Value.Data.data(), static_cast<Int64>(Value.Data.size()));
            // WriteBuffer left the position at the end, where Read would find no data.
            stream.SetPosition(0);
            Read(Instance, &stream);
        },
        std::move(writer));
}
