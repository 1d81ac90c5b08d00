/*
 * Copies a file or a text piece by piece into a database value, which may be a recordset field or
 * a command parameter. The Load and Save functions for fields and parameters put a wrapper on the
 * stack and pass it to one shared routine, so the chunk logic exists once. That routine sets type
 * and size before the first chunk is appended.
 */
#include "Shared/AdoBinaryData.h"

#include "Shared/CAdoRecordset.h"
#include "teppaobj/CFile.h"

namespace {

constexpr int binaryChunkBytes = 8192;
constexpr int textChunkChars = 64;

} // namespace

CBinaryFieldWrapper::CBinaryFieldWrapper(ADODB::Field* field) : m_field(field)
{
    TOBJ_PRESUME(field);
}

CBinaryParameterWrapper::CBinaryParameterWrapper(ADODB::Parameter* parameter) : m_parameter(parameter)
{
    TOBJ_PRESUME(parameter);
}

void LoadBinaryFromFile(const TObj::CUnicodeString* fileName, IBinaryObjectWrapper& target)
{
    if (!fileName) {
        target.SetType(ADODB::adLongVarBinary);
        target.SetSize(1);
        target.SetValue(CreateNullVariant());
        return;
    }
    ADODB::CVariant buffer = CreateByteArrayVariant(binaryChunkBytes);
    TObj::CFile file(*fileName, TObj::CFile::OF_Read);
    target.SetSize(file.GetLength32());
    target.SetType(ADODB::adLongVarBinary);
    for (;;) {
        std::vector<uint8_t>& bytes = buffer.Bytes();
        // The previous round may have shrunk the buffer, and Read needs the full length to write
        // into.
        bytes.resize(binaryChunkBytes);
        const int read = file.Read(bytes.data(), binaryChunkBytes);
        if (read > 0) {
            bytes.resize(static_cast<size_t>(read));
            target.AppendChunk(buffer);
        }
        // A short read marks the end. 20000 bytes go as 8192, 8192 and 3616; exactly 8192 bytes
        // need a second read, which returns 0 and appends nothing.
        if (read != binaryChunkBytes) break;
    }
    file.Close();
}

void LoadParameterFromFile(ADODB::Parameter* parameter, const TObj::CUnicodeString* fileName)
{
    CBinaryParameterWrapper wrapper(parameter);
    LoadBinaryFromFile(fileName, wrapper);
}

void LoadFieldFromFile(ADODB::Field* field, const TObj::CUnicodeString* fileName)
{
    CBinaryFieldWrapper wrapper(field);
    LoadBinaryFromFile(fileName, wrapper);
}

void SaveTextToBinary(const TObj::CUnicodeString& text, IBinaryObjectWrapper& target)
{
    target.SetType(ADODB::adLongVarWChar);
    if (text.IsEmpty()) {
        target.SetSize(1);
        target.SetValue(CreateNullVariant());
        return;
    }
    target.SetSize(text.Length());
    // The last piece takes what is left: 150 characters go as 64, 64 and 22.
    for (int from = 0; from < text.Length(); from += textChunkChars)
        target.AppendChunk(ADODB::CVariant(text.Mid(from, std::min(textChunkChars, text.Length() - from))));
}

void SaveTextToParameter(ADODB::Parameter* parameter, const TObj::CUnicodeString& text)
{
    CBinaryParameterWrapper wrapper(parameter);
    SaveTextToBinary(text, wrapper);
}

void SaveTextToField(ADODB::Field* field, const TObj::CUnicodeString& text)
{
    CBinaryFieldWrapper wrapper(field);
    SaveTextToBinary(text, wrapper);
}
