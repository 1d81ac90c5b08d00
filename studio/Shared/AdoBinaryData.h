#pragma once
// Long binary data and long texts move between files or texts and fields or command
// parameters in chunks; one small interface stands in front of both.
#include "ado/Command.h"
#include "ado/Recordset.h"

class IBinaryObjectWrapper {
public:
    // The size the value will have (bytes or characters).
    virtual void SetSize(long size) = 0;
    // Replaces the whole value.
    virtual void SetValue(ADODB::CVariant value) = 0;
    virtual void SetType(long type) = 0;
    // Appends a piece of data.
    virtual void AppendChunk(ADODB::CVariant chunk) = 0;

protected:
    ~IBinaryObjectWrapper() = default;
};

class CBinaryFieldWrapper : public IBinaryObjectWrapper {
public:
    explicit CBinaryFieldWrapper(ADODB::Field* field);
    // A field's size is the data source's.
    void SetSize(long) override {}
    void SetValue(ADODB::CVariant value) override { m_field->PutValue(value); }
    void SetType(long type) override { m_field->PutType(type); }
    void AppendChunk(ADODB::CVariant chunk) override { m_field->AppendChunk(chunk); }

private:
    TObj::CPtr<ADODB::Field> m_field;
};

class CBinaryParameterWrapper : public IBinaryObjectWrapper {
public:
    explicit CBinaryParameterWrapper(ADODB::Parameter* parameter);
    void SetSize(long size) override { m_parameter->Size = size; }
    void SetValue(ADODB::CVariant value) override { m_parameter->PutValue(value); }
    void SetType(long type) override { m_parameter->Type = type; }
    void AppendChunk(ADODB::CVariant chunk) override { m_parameter->AppendChunk(chunk); }

private:
    TObj::CPtr<ADODB::Parameter> m_parameter;
};

// A file in chunks of 8192 bytes as long binary data; no file name gives NULL.
void LoadBinaryFromFile(const TObj::CUnicodeString* fileName, IBinaryObjectWrapper& target);
void LoadParameterFromFile(ADODB::Parameter* parameter, const TObj::CUnicodeString* fileName);
void LoadFieldFromFile(ADODB::Field* field, const TObj::CUnicodeString* fileName);

// A text in pieces of 64 characters as a long Unicode text; an empty text gives NULL.
void SaveTextToBinary(const TObj::CUnicodeString& text, IBinaryObjectWrapper& target);
void SaveTextToParameter(ADODB::Parameter* parameter, const TObj::CUnicodeString& text);
void SaveTextToField(ADODB::Field* field, const TObj::CUnicodeString& text);
