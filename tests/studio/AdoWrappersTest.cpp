// The database wrappers' own rules, without a data source: database systems, error texts,
// schema restrictions, type choice, literal rules, time and list conversions, chunked data.
#include <gtest/gtest.h>

#include "Shared/AdoBinaryData.h"
#include "Shared/CAdoConnection.h"
#include "StudioTestSupport.h"
#include "support/TestDatabases.h"
#include "teppaobj/CMessage.h"

using ADODB::CVariant;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// The callable passed to DbmsTypeFromNames stands for asking the data source for its name, and the
// rows check both the resulting type and whether the callable was run. A connection string that
// contains SQLOLEDB settles the type without it, even where the word sits in a file path inside
// Extended Properties. That search is case-sensitive: the row with lower-case sqloledb goes on to
// the name and ends as DBMS_Unknown. The name itself is compared without regard to case, as aCCess
// under Jet shows.
TEST(AdoDbmsTest, ProviderNamesDecideFirstThenTheDataSourceName)
{
    // The same name can give different results under different providers: Oracle is not looked at
    // under SQLOLEDB, while ORACLE under MSDASQL gives DBMS_OracleOdbc. The last row has no
    // provider, so a name that would otherwise match is neither read nor used.
    const struct {
        const char16_t* connection;
        const char16_t* dbmsName;
        TDbmsType expected;
        bool nameRead;
    } cases[] = {
        {u"Provider=SQLOLEDB;Data Source=x", u"Oracle", DBMS_SqlServer, false},
        {u"Provider=MSDASQL;Extended Properties=\"Database=/db/SQLOLEDB.db\"", u"SQLite", DBMS_SqlServer, false},
        {u"Provider=OraOLEDB.Oracle", u"", DBMS_OracleOleDb, false},
        {u"Provider=Microsoft.Jet.OLEDB.4.0", u"aCCess", DBMS_Access, true},
        {u"Provider=Microsoft.Jet.OLEDB.4.0", u"Excel", DBMS_Unknown, true},
        {u"Provider=MSDASQL.1", u"Microsoft SQL Server", DBMS_SqlServer, true},
        {u"Provider=MSDASQL.1", u"ORACLE", DBMS_OracleOdbc, true},
        {u"Provider=MSDASQL.1", u"Access", DBMS_Access, true},
        {u"Provider=MSDASQL.1", u"PostgreSQL", DBMS_Unknown, true},
        {u"Provider=MSDASQL.1;Extended Properties=\"Database=sqloledb\"", u"SQLite", DBMS_Unknown, true},
        {u"Driver={SQLite3}", u"Microsoft SQL Server", DBMS_Unknown, false},
    };
    for (const auto& c : cases) {
        bool read = false;
        // The lambda sets the flag as a side effect, so an implementation that fetched the name up
        // front would fail the rows that expect false even if its type were right.
        const TDbmsType type = DbmsTypeFromNames(c.connection, [&] {
            read = true;
            return CUnicodeString(c.dbmsName);
        });
        EXPECT_EQ(type, c.expected) << CUnicodeString(c.connection).ToUtf8();
        EXPECT_EQ(read, c.nameRead) << CUnicodeString(c.connection).ToUtf8();
    }
}

// Supplies the message texts that the translation looks up. For constraint errors the key is put
// together from the statement kind and the constraint name in upper case: a DELETE that hits
// 'FK_Orders_Customers' looks for MSG_SQL_DEL_FK_ORDERS_CUSTOMERS, and a duplicate in 'IX_Name'
// looks for MSG_SQL_INS_IX_NAME. A key without a text leaves the description as it came.
class AdoErrorTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PraxelTest::LoadDatabaseTexts();
        TObj::SetResourceText("MSG_SQL_DEL_FK_ORDERS_CUSTOMERS", u"The customer still has orders.");
        TObj::SetResourceText("MSG_SQL_INS_IX_NAME", u"The name is taken.");
        TObj::SetResourceText("MSG_SQL_INS_PK_ITEMS", u"The item exists.");
        // The placeholders are filled from the semicolon-terminated arguments that follow the key
        // in an error description.
        TObj::SetResourceText("MSG_SQL_ORDER_CLOSED", u"Order %1 was closed by %2.");
    }
};

// Runs descriptions through TranslateErrorText by native number and database system. Numbers such
// as 547 or 2627 select a constraint text for SQL Server, whereas a key inside the description
// works with any number and under DBMS_Unknown too. Where nothing applies, the description comes
// back unchanged, except for 3621 on SQL Server, which gives an empty text.
TEST_F(AdoErrorTextTest, NativeNumbersOfSqlServerAndKeyedMessagesGiveTheStudioTexts)
{
    const CUnicodeString del =
        u"DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_Orders_Customers'. The conflict occurred in table 'Orders'.";
    // The index is the second quoted name here, after the table, while in the primary key message
    // below the constraint is the first. The translation therefore has to pick the quoted name
    // according to the native number: taking the first one here would look for a text about Items.
    const CUnicodeString dup = u"Cannot insert duplicate key row in object 'Items' with unique index 'IX_Name'.";
    const CUnicodeString pk = u"Violation of PRIMARY KEY constraint 'PK_Items'. Cannot insert duplicate key in object 'Items'.";
    // In the keyed rows an argument counts only once its semicolon is there: "42;Anna;" fills both
    // placeholders, but "42;Anna" leaves %2 empty and gives "closed by .". With no semicolon after
    // the key at all, the text is returned with %1 and %2 still in it. Anything before the key,
    // such as "ERROR: " or "[SQLite]", is dropped.
    const struct {
        long native;
        CUnicodeString description;
        TDbmsType dbms;
        CUnicodeString expected;
    } cases[] = {
        {547, del, DBMS_SqlServer, u"The customer still has orders."},
        {547, u"The DELETE statement conflicted with 'FK_Orders_Customers'.", DBMS_SqlServer,
            u"The DELETE statement conflicted with 'FK_Orders_Customers'."},
        {547, u"UPDATE conflicted with 'CK_Unknown'.", DBMS_SqlServer, u"UPDATE conflicted with 'CK_Unknown'."},
        {2601, dup, DBMS_SqlServer, u"The name is taken."},
        {2627, pk, DBMS_SqlServer, u"The item exists."},
        {2627, u"no quotes here", DBMS_SqlServer, u"no quotes here"},
        {3621, u"The statement has been terminated.", DBMS_SqlServer, u""},
        // Other systems: the numbers mean something else, the keyed messages still hold.
        {2627, pk, DBMS_Unknown, pk},
        {3621, u"x", DBMS_Unknown, u"x"},
        {50000, u"MSG_SQL_ORDER_CLOSED;42;Anna;", DBMS_SqlServer, u"Order 42 was closed by Anna."},
        {1, u"MSG_SQL_ORDER_CLOSED;42;Anna", DBMS_Unknown, u"Order 42 was closed by ."},
        {1, u"ERROR: MSG_SQL_ORDER_CLOSED;7;Bo;;\nError while executing the query", DBMS_Unknown, u"Order 7 was closed by Bo."},
        {19, u"[SQLite]MSG_SQL_ORDER_CLOSED (19)", DBMS_Unknown, u"Order %1 was closed by %2."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAdoException::TranslateErrorText(c.native, c.description, c.dbms).ToUtf8(), c.expected.ToUtf8())
            << c.native << " " << c.description.ToUtf8();
}

// Builds the exception from a connection that was never opened, with errors added by hand. The
// texts come from the connection's error list, each translated separately, and the caught
// exception's own text is used only when that list yields none.
TEST_F(AdoErrorTextTest, TheExceptionHasOneLinePerErrorOrElseTheCaughtText)
{
    TObj::CPtr<ADODB::Connection> connection = new ADODB::Connection;
    const ADODB::CCallException caught(ADODB::CE_Failed, u"the call's own text");
    connection->GetErrors().Add({u"", u"HY000", 1}); // contributes nothing
    EXPECT_EQ(CAdoException(connection, caught).GetText(), CUnicodeString(u"the call's own text"));
    connection->GetErrors().Add({u"first", u"HY000", 1});
    connection->GetErrors().Add({u"MSG_SQL_ORDER_CLOSED;1;X;", u"HY000", 2});
    const CAdoException e(connection, caught);
    // Three errors are in the list by now, but the one with the empty description adds no line, so
    // two texts remain.
    EXPECT_EQ(e.GetTexts().Size(), 2);
    EXPECT_EQ(e.GetText(), CUnicodeString(u"first\nOrder 1 was closed by X."));
    // No connection to read the errors of: the missing-object failure instead.
    EXPECT_THROW(CAdoException(nullptr, caught), ADODB::CCallException);
    // The scope converts failed calls only.
    EXPECT_THROW(AdoScope(connection, [] { ADODB::ThrowCallException(ADODB::CE_Failed, u"x"); }), CAdoException);
    EXPECT_THROW(AdoScope(connection, [] { TObj::GenerateCheck(TObj::CError("ERR_X")); }), TObj::CCheckException);
}

// Each letter of the pattern belongs to the text at the same position: w passes the text on, n
// leaves an empty variant, which does not restrict. A pattern that selects nothing gives a missing
// argument instead of an array of empties.
TEST(AdoSchemaRestrictionsTest, LettersChooseWhichTextsRestrict)
{
    const CArray<CUnicodeString> texts{u"", u"dbo", u"Orders", u"TABLE"};
    const CVariant nwwn = MakeSchemaRestrictions(texts, u"nwwn");
    ASSERT_EQ(nwwn.Type(), ADODB::VT_ARRAY_VARIANT);
    ASSERT_EQ(nwwn.Items().size(), 4u);
    EXPECT_TRUE(nwwn.Items()[0].IsEmpty());
    EXPECT_EQ(nwwn.Items()[1], CVariant(u"dbo"));
    EXPECT_EQ(nwwn.Items()[2], CVariant(u"Orders"));
    EXPECT_TRUE(nwwn.Items()[3].IsEmpty());
    EXPECT_TRUE(MakeSchemaRestrictions(texts, u"nn").IsMissing());
    EXPECT_TRUE(MakeSchemaRestrictions({}, u"").IsMissing());
    // The letter is accepted in upper case, and a pattern shorter than the list is filled up with
    // empties, so one letter still gives four items.
    const CVariant w = MakeSchemaRestrictions(texts, u"W");
    ASSERT_EQ(w.Items().size(), 4u);
    // A selected empty text stays a text and is not turned into an empty variant: it restricts to
    // the empty name, which differs from not restricting.
    EXPECT_EQ(w.Items()[0], CVariant(u""));
    EXPECT_TRUE(w.Items()[1].IsEmpty() && w.Items()[2].IsEmpty() && w.Items()[3].IsEmpty());
}

// Builds a type row from just the properties the choosers look at. The defaults describe a type
// that is neither long nor auto-incrementing and has no literal prefix.
CAdoTypeInfo type(const char16_t* name, int dataType, int size, const char16_t* createParams = u"", bool isLong = false,
    bool autoUnique = false, const char16_t* prefix = u"")
{
    CAdoTypeInfo t;
    t.typeName = name;
    t.dataType = dataType;
    t.columnSize = size;
    t.createParams = createParams;
    t.isLong = isLong;
    t.autoUnique = autoUnique;
    t.literalPrefix = prefix;
    return t;
}

TEST(AdoTypeChoiceTest, ChoosersPickTheSmallestFittingTypeAndPreferNationalCharacters)
{
    using namespace AdoTypeChoice;
    // The order is part of the test. The int identity row stands before int, and char before
    // varchar, so a chooser that simply took the first match would fail; sysname stands after
    // nvarchar because one fallback takes the last candidate.
    const CArray<CAdoTypeInfo> types{
        type(u"char", ADODB::adChar, 8000, u"length", false, false, u"'"),
        type(u"nchar", ADODB::adWChar, 4000, u"length"),
        type(u"graphic", ADODB::adWChar, 2000, u"length"),
        type(u"ntext", ADODB::adWChar, 2147483647, u"length"),
        type(u"varchar", ADODB::adVarChar, 8000, u"max length", false, false, u"'"),
        type(u"nvarchar", ADODB::adVarWChar, 4000, u"max length"),
        type(u"sysname", ADODB::adVarWChar, 128, u"max length"),
        type(u"image", ADODB::adLongVarBinary, 2147483647, u"", true),
        type(u"int identity", ADODB::adInteger, 10, u"", false, true),
        type(u"int", ADODB::adInteger, 10),
        type(u"text", ADODB::adLongVarChar, 2147483647, u"", true, false, u"'"),
    };
    // One variable receives the result of each chooser in turn, so a name is checked only after
    // ASSERT_TRUE has confirmed that the call found something; otherwise the previous result would
    // be compared.
    CAdoTypeInfo out;
    ASSERT_TRUE(FindSizedTextType(types, ADODB::adWChar, out, 100));
    EXPECT_EQ(out.typeName, CUnicodeString(u"nchar")); // preferred over the smaller graphic
    // The largest size that counts is nchar's 4000, so 5000 finds nothing.
    EXPECT_FALSE(FindSizedTextType(types, ADODB::adWChar, out, 5000)); // ntext's 2147483647 never counts
    ASSERT_TRUE(FindSizedTextType(types, ADODB::adChar, out, 10));
    EXPECT_EQ(out.typeName, CUnicodeString(u"char"));
    ASSERT_TRUE(FindNamedSizedTextType(types, ADODB::adVarWChar, ADODB::adWChar, u"NVARCHAR", out, 100));
    EXPECT_EQ(out.typeName, CUnicodeString(u"nvarchar"));
    ASSERT_TRUE(FindNamedSizedTextType(types, ADODB::adVarWChar, ADODB::adWChar, u"NVARCHAR", out, 50));
    EXPECT_EQ(out.typeName, CUnicodeString(u"nvarchar")); // the named type before the smaller sysname
    // No type is called NONE, so the choice falls back to size: 50 fits both nvarchar with 4000
    // and sysname with 128, and the smaller one wins.
    ASSERT_TRUE(FindNamedSizedTextType(types, ADODB::adVarWChar, ADODB::adWChar, u"NONE", out, 50));
    EXPECT_EQ(out.typeName, CUnicodeString(u"sysname"));
    // The auto-incrementing type is passed over while a plain integer type exists; the list with
    // serial further down shows that it is taken when there is no other.
    ASSERT_TRUE(FindIntegerType(types, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"int"));
    EXPECT_EQ(GetAutoIncrementTypeName(types), CUnicodeString(u"int identity"));
    ASSERT_TRUE(FindLongBinaryType(types, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"image"));
    // The types with a quote as literal prefix are char, varchar and text, and the variable-length
    // one is chosen although char comes first.
    ASSERT_TRUE(FindLiteralStringType(types, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"varchar"));
    ASSERT_TRUE(FindLongTextType(types, ADODB::adLongVarChar, ADODB::adVarChar, ADODB::adChar, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"text"));
    ASSERT_TRUE(FindLongTextType(types, ADODB::adLongVarWChar, ADODB::adVarWChar, ADODB::adWChar, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"sysname")); // no long one: the last variable-length type
    // Names are joined by commas in list order, and a data type that no row has gives an empty
    // text.
    EXPECT_EQ(GetTypeNamesOfDataType(types, ADODB::adVarWChar), CUnicodeString(u"nvarchar,sysname"));
    EXPECT_EQ(GetTypeNamesOfDataType(types, ADODB::adGUID), CUnicodeString());

    // Lower-case names are compared in upper case.
    const CArray<CAdoTypeInfo> lower{type(u"character", ADODB::adWChar, 100, u"n"), type(u"nchar", ADODB::adWChar, 200, u"n")};
    // Both types fit 10 and character is the smaller with 100 against 200, so only the preference
    // for national names can make nchar win.
    ASSERT_TRUE(FindSizedTextType(lower, ADODB::adWChar, out, 10));
    EXPECT_EQ(out.typeName, CUnicodeString(u"nchar"));
    const CArray<CAdoTypeInfo> onlyAuto{type(u"serial", ADODB::adInteger, 10, u"", false, true), type(u"numeric", ADODB::adNumeric, 38)};
    // The numeric type does not count as an integer type, which leaves the auto-incrementing
    // serial.
    ASSERT_TRUE(FindIntegerType(onlyAuto, out));
    EXPECT_EQ(out.typeName, CUnicodeString(u"serial"));
}

// A fabricated result of literal rows.
CAdoRecordset literalRows(std::vector<std::vector<CVariant>> rows)
{
    ADODB::Recordset::CResult result;
    result.hasRows = true;
    // The values of a row are matched to these columns by position, so callers must list them in
    // this order and give five per row.
    for (const char16_t* name : {u"LiteralName", u"LiteralValue", u"InvalidChars", u"InvalidStartingChars", u"MaxLen"}) {
        ADODB::Recordset::CColumn column;
        column.name = name;
        result.columns.push_back(column);
    }
    for (auto& values : rows) {
        ADODB::Recordset::CRow row;
        // The sizes must be set before the next line moves the values away, since their count is
        // read here.
        row.sizes.assign(values.size(), -1);
        row.values = std::move(values);
        result.rows.push_back(std::move(row));
    }
    TObj::CPtr<ADODB::Connection> connection = new ADODB::Connection;
    TObj::CPtr<ADODB::Recordset> recordset = new ADODB::Recordset;
    std::deque<ADODB::Recordset::CResult> results{std::move(result)};
    // The recordset is opened directly on the prepared results, so the connection never has to
    // reach a data source.
    recordset->OpenResults(connection, std::move(results), ADODB::adOpenStatic, ADODB::adLockReadOnly);
    return CAdoRecordset(connection, recordset);
}

// Rows are recognised by their LiteralName in any letter case, as quote_prefix and Quote_Suffix
// show. Separator and quotes come from LiteralValue, the naming rules from the other three
// columns.
TEST(AdoLiteralInfoTest, QuoteSeparatorAndNameRulesAreReadByName)
{
    const CVariant null = CVariant::Null();
    CAdoRecordset rows = literalRows({
        {CVariant(u"quote_prefix"), CVariant(u"["), null, null, null},
        {CVariant(u"Quote_Suffix"), CVariant(u"]"), null, null, null},
        {CVariant(u"SCHEMA_SEPARATOR"), CVariant(u"."), null, null, null},
        {CVariant(u"TABLE_NAME"), null, CVariant(u"!\"."), CVariant(u"0123456789"), CVariant(128)},
        {CVariant(u"CATALOG_NAME"), null, CVariant(u"x"), null, CVariant(5)},
    });
    CAdoLiteralInfo info;
    CUnicodeString separator;
    ReadLiteralInfo(rows, info, separator);
    EXPECT_EQ(info.quotePrefix, CUnicodeString(u"["));
    EXPECT_EQ(info.quoteSuffix, CUnicodeString(u"]"));
    EXPECT_EQ(separator, CUnicodeString(u"."));
    EXPECT_EQ(info.tableName.invalidChars, CUnicodeString(u"!\"."));
    EXPECT_EQ(info.tableName.invalidStartingChars, CUnicodeString(u"0123456789"));
    EXPECT_EQ(info.tableName.maxLength, 128);
    // There was no row for column names, so the length keeps -1 for no known limit; the 5 of the
    // CATALOG_NAME row must not end up here.
    EXPECT_EQ(info.columnName.maxLength, -1);

    // The same info and separator are passed again on purpose: the second read must clear what the
    // first one left, so the separator becomes empty and the table name length goes from 128 back
    // to -1. A lone QUOTE row sets the prefix and leaves the suffix empty.
    CAdoRecordset single = literalRows({{CVariant(u"QUOTE"), CVariant(u"`"), null, null, null}});
    ReadLiteralInfo(single, info, separator);
    EXPECT_EQ(info.quotePrefix, CUnicodeString(u"`"));
    EXPECT_TRUE(info.quoteSuffix.IsEmpty());
    EXPECT_TRUE(separator.IsEmpty());
    EXPECT_EQ(info.tableName.maxLength, -1);
}

TEST(AdoConversionTest, TimesKeepTheirSecondsAndFractionsBothWays)
{
    // An OLE date counts days from 30 December 1899 with the time as a fraction: 1 January 2000 is
    // day 36526 and 18:00 is three quarters of a day.
    EXPECT_EQ(TimeToVariant(TObj::CTime(2000, 1, 1, 18, 0, 0)), CVariant::FromDate(36526.75));
    EXPECT_EQ(ADODB::OleDateToTime(36526.75), TObj::CTime(2000, 1, 1, 18, 0, 0));
    EXPECT_TRUE(TimeToVariant(TObj::ZeroTime).IsNull());
    // Times whose day fraction is not exact in binary come back whole, not a second short.
    for (const TObj::CTime& time : {TObj::CTime(2019, 3, 1, 10, 0, 1), TObj::CTime(2023, 12, 31, 23, 59, 59, 999),
             TObj::CTime(1999, 6, 5, 7, 8, 9, 10), TObj::CTime(1899, 12, 29, 6, 0, 0), TObj::CTime(1850, 2, 3, 4, 5, 6, 7)})
        EXPECT_EQ(ADODB::OleDateToTime(TimeToVariant(time).ToDate()), time) << time.UnicodeFormat(u"%Y-%m-%d %H:%M:%S").ToUtf8();
    // Before the base date the sign applies to the day alone and the fraction still counts forward
    // from midnight. 29 December is day -1 and 6:00 is 0.25, written as -1.25; plain addition
    // would give -0.75.
    EXPECT_DOUBLE_EQ(TimeToVariant(TObj::CTime(1899, 12, 29, 6, 0, 0)).ToDate(), -1.25);
    // The double nearest to one third lies slightly below it, so cutting off instead of rounding
    // could give 7:59:59.
    EXPECT_EQ(ADODB::OleDateToTime(1.0 / 3.0), TObj::CTime(1899, 12, 30, 8, 0, 0));
}

// Each number is followed by a slash, the last one included, and reading relies on it: a number
// without its closing slash is dropped, so "4/5" yields just 4. A part that is not a number is
// skipped and reading goes on after it.
TEST(AdoConversionTest, IntegerListsAsSlashedText)
{
    EXPECT_EQ(IntArrayToText(CArray<int>{1, 22, 333}), CUnicodeString(u"1/22/333/"));
    EXPECT_EQ(IntArrayToText(CArray<int>{}), CUnicodeString());
    CArray<int> values{9};
    TextToIntArray(u"1/22/333/", values);
    // Reading appends to the array, so the 9 stays in front; this is why the array is emptied
    // before the next cases.
    EXPECT_EQ(values, (CArray<int>{9, 1, 22, 333}));
    values.DeleteAll();
    TextToIntArray(u"4/5", values);
    EXPECT_EQ(values, (CArray<int>{4}));
    values.DeleteAll();
    TextToIntArray(u"-3/x/7/", values);
    EXPECT_EQ(values, (CArray<int>{-3, 7}));
}

// Records what a transfer does to its target.
class CRecordingTarget : public IBinaryObjectWrapper {
public:
    // Appended chunks are not entered here, so the order of chunks relative to these calls is not
    // checked.
    std::vector<std::string> calls;
    std::vector<size_t> chunkSizes;
    void SetSize(long size) override { calls.push_back("size " + std::to_string(size)); }
    void SetValue(CVariant value) override { calls.push_back(value.IsNull() ? "value NULL" : "value"); }
    void SetType(long type) override { calls.push_back("type " + std::to_string(type)); }
    void AppendChunk(CVariant chunk) override
    {
        // Text chunks are counted in characters and binary ones in bytes, so the expected sizes of
        // the two kinds are in different units.
        chunkSizes.push_back(chunk.Type() == ADODB::VT_BSTR ? static_cast<size_t>(chunk.ToText().Length()) : chunk.Bytes().size());
    }
};

// Files travel in pieces of 8192 bytes and texts in pieces of 64 characters, the last piece
// carrying the rest: 20000 is 8192 + 8192 + 3616, and 130 is 64 + 64 + 2. An exact multiple is not
// followed by an empty piece.
TEST(AdoBinaryDataTest, FilesAndTextsGoInChunks)
{
    CScratchFolder folder;
    // No file name stores NULL with a size of 1, while an empty file gets size 0 and no NULL. The
    // order also differs: with a file the size is set before the type, without one after it.
    const struct {
        int fileSize; // -1: no file name
        std::vector<std::string> calls;
        std::vector<size_t> chunks;
    } files[] = {
        {-1, {"type 205", "size 1", "value NULL"}, {}},
        {0, {"size 0", "type 205"}, {}},
        {8192, {"size 8192", "type 205"}, {8192}},
        {20000, {"size 20000", "type 205"}, {8192, 8192, 3616}},
    };
    for (const auto& c : files) {
        CRecordingTarget target;
        // A file is written even for -1, where max keeps the length from going negative, but the
        // next line then passes no name and the file is ignored.
        const CUnicodeString name = CUnicodeString(folder.Write("f" + std::to_string(c.fileSize), std::string(std::max(c.fileSize, 0), 'x')));
        LoadBinaryFromFile(c.fileSize < 0 ? nullptr : &name, target);
        EXPECT_EQ(target.calls, c.calls) << c.fileSize;
        EXPECT_EQ(target.chunkSizes, c.chunks) << c.fileSize;
    }
    const CUnicodeString missing = CUnicodeString(folder / "missing");
    CRecordingTarget target;
    EXPECT_THROW(LoadBinaryFromFile(&missing, target), TObj::CFileException);

    // An empty text is stored as NULL, unlike an empty file.
    const struct {
        int length;
        std::vector<std::string> calls;
        std::vector<size_t> chunks;
    } texts[] = {
        {0, {"type 203", "size 1", "value NULL"}, {}},
        {130, {"type 203", "size 130"}, {64, 64, 2}},
        {64, {"type 203", "size 64"}, {64}},
    };
    for (const auto& c : texts) {
        CRecordingTarget text;
        SaveTextToBinary(CUnicodeString(u'a', c.length), text);
        EXPECT_EQ(text.calls, c.calls) << c.length;
        EXPECT_EQ(text.chunkSizes, c.chunks) << c.length;
    }
}

// SaveChunksToFile calls its source until it gets NULL or an empty chunk, and writes what came
// before. The lambda save feeds it a list of chunks and returns the bytes that ended up in the
// file.
TEST(AdoBinaryDataTest, SavingChunksWritesEveryChunkWhateverLengthWasAnnounced)
{
    CScratchFolder folder;
    auto save = [&](std::vector<CVariant> chunks) {
        const std::string path = folder / "out.bin";
        {
            // The file lives in an inner block so that it is closed before its bytes are read
            // back. The same path serves each call, so a later result also depends on the earlier
            // content being replaced.
            TObj::CFile file(CUnicodeString(path), TObj::CFile::OF_CreateNew);
            size_t next = 0;
            int calls = 0;
            SaveChunksToFile(file, [&] {
                // A source that keeps answering after its data must not be asked forever.
                if (++calls > 100) ADD_FAILURE() << "kept reading past the end";
                return next < chunks.size() ? chunks[next++] : CVariant::Null();
            });
        }
        return TObj::CFile::ReadBytes(CUnicodeString(path));
    };
    const CVariant a = CVariant::FromBytes(std::vector<uint8_t>(8192, 1));
    const CVariant b = CVariant::FromBytes(std::vector<uint8_t>(100, 2));
    // Two full chunks and the rest: 8192 + 8192 + 100.
    EXPECT_EQ(save({a, a, b}).size(), 16484u);
    EXPECT_EQ(save({b, CVariant::FromBytes({}), a}).size(), 100u); // an empty chunk ends the value
    EXPECT_EQ(save({}).size(), 0u);
    // Text is written as its UTF-16 units, two bytes for each of the two characters.
    EXPECT_EQ(save({CVariant(u"ab")}).size(), 4u);
    // A number is neither text nor bytes and is refused instead of being converted.
    EXPECT_THROW(save({CVariant(5)}), ADODB::CCallException);
}

} // namespace
