#pragma once
// Numbers of the ADO-like object model: data types, states, cursor and lock kinds, schema
// rowsets, attribute flags. They keep the values callers written against ADO expect.

namespace ADODB {

// Data types of fields and parameters.
enum DataTypeEnum : long {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum ObjectStateEnum : long { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocationEnum : long { adUseServer = 2, adUseClient = 3 };
enum CursorTypeEnum : long { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum : long { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CommandTypeEnum : long { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };
enum ParameterDirectionEnum : long { adParamUnknown = 0, adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4 };
enum ParameterAttributesEnum : long { adParamSigned = 16, adParamNullable = 64, adParamLong = 128 };
enum FieldAttributeEnum : long {
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
};
enum SearchDirectionEnum : long { adSearchBackward = -1, adSearchForward = 1 };
enum StringFormatEnum : long { adClipString = 2 };
enum AffectEnum : long { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };
enum ConnectOptionEnum : long { adOptionUnspecified = -1 };
enum ConnectModeEnum : long { adModeUnknown = 0, adModeRead = 1 };
// A size or length the provider does not know.
constexpr long adUnknown = -1;

// Schema rowsets OpenSchema answers.
enum SchemaEnum : long {
    adSchemaColumns = 4,
    adSchemaProcedures = 16,
    adSchemaSchemata = 17,
    adSchemaTables = 20,
    adSchemaProviderTypes = 22,
    adSchemaProcedureParameters = 26,
    adSchemaDBInfoLiterals = 31,
};

// Column flags of the columns schema rowset.
enum ColumnFlagsEnum : long { DBCOLUMNFLAGS_ISFIXEDLENGTH = 0x10, DBCOLUMNFLAGS_ISNULLABLE = 0x20, DBCOLUMNFLAGS_ISLONG = 0x80 };
// Parameter kinds of the procedure parameters schema rowset.
enum ParamTypeEnum : long { DBPARAMTYPE_INPUT = 1, DBPARAMTYPE_INPUTOUTPUT = 2, DBPARAMTYPE_OUTPUT = 3, DBPARAMTYPE_RETURNVALUE = 4 };

} // namespace ADODB
