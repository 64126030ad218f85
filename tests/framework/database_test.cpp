#include "framework/database.h"

#include "framework/db_exception.h"
#include "framework/recordset.h"
#include "tests/library/backend_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace framework {
namespace {

using tavrin21::test::Backend;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Property;
using ::testing::Throws;

using DatabaseTest = tavrin21::test::BackendTest;

TEST_P(DatabaseTest, OpensExecutesAndClosesAndWhatWasWrittenStays) {
    EXPECT_EQ(primary_->DbmsName(), GetParam() == Backend::Sqlite ? "SQLite" : "PostgreSQL");
    primary_->ExecuteSQL("CREATE TABLE t (x INTEGER)");
    primary_->ExecuteSQL("INSERT INTO t VALUES (1)");
    primary_->Close();
    EXPECT_FALSE(primary_->IsOpen());
    EXPECT_FALSE(primary_->IsConnectionDead());
    primary_->Close();
    const auto again = Connect("primary");
    Recordset rows(again.get());
    rows.Open("SELECT COUNT(*) AS n FROM t");
    std::string count;
    rows.GetFieldValue("n", count);
    EXPECT_EQ(count, "1");
}

INSTANTIATE_TEST_SUITE_P(Backends,
                         DatabaseTest,
                         tavrin21::test::kAllBackends,
                         tavrin21::test::BackendName);

// The user reads the driver manager's own reason, and never the password of the connect string.
TEST(Database, FailedConnectCarriesTheDriverManagersDiagnosticWithoutThePassword) {
    Database database;
    EXPECT_THAT([&] { database.Open("DRIVER=No Such Driver;Uid=me;PWD=secret;"); },
                Throws<DbException>(AllOf(
                    Property("SqlState", &DbException::SqlState, "01000"),
                    Property("ErrorText", &DbException::ErrorText, HasSubstr("No Such Driver")),
                    Property("what", &DbException::what, Not(HasSubstr("secret"))),
                    Property("Statement", &DbException::Statement, Not(HasSubstr("secret"))))));
    EXPECT_FALSE(database.IsOpen());
}

TEST(DbException, GetErrorMessageCutsToTheBufferAndTerminates) {
    const DbException error("step", {{"HY000", 7, "something broke"}}, "SELECT 1");
    const std::string full = "HY000 (7) something broke";
    EXPECT_EQ(error.ErrorText(), full);

    char big[64];
    ASSERT_TRUE(error.GetErrorMessage(big, sizeof big));
    EXPECT_EQ(std::string(big), full);

    char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    ASSERT_TRUE(error.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small), "HY000");
    EXPECT_FALSE(error.GetErrorMessage(small, 0));
}

TEST(DbException, LostConnectionStatesAreRecognised) {
    const struct {
        const char* state;
        bool lost;
    } rows[] = {{"08S01", true},  {"08001", true},  {"57P01", true},
                {"HY000", false}, {"42P01", false}, {"", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(IsConnectionLostState(row.state), row.lost) << row.state;
    }
}

TEST(RedactPassword, HidesEveryPasswordKeyAndKeepsTheRest) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"DRIVER=SQLite3;Database=/x", "DRIVER=SQLite3;Database=/x"},
        {"Server=h;Uid=u;Pwd=p;", "Server=h;Uid=u;Pwd=***;"},
        {"PASSWORD=abc;Uid=u", "PASSWORD=***;Uid=u"},
        {"pwd={a;b};Uid=u", "pwd=***;Uid=u"},
        {"Pwd={a}}b;c};Uid=u", "Pwd=***;Uid=u"},
        {"/path/to/file.sqlite", "/path/to/file.sqlite"},
        {"Driver=x;pqopt={sslmode=require password=s3cret};Uid=u",
         "Driver=x;pqopt={sslmode=require password=***};Uid=u"},
        {"pqopt={password='two words' host=h}", "pqopt={password=*** host=h}"},
        {"Server=postgresql://me:s3cret@db.example:5432/lib",
         "Server=postgresql://me:***@db.example:5432/lib"},
        {"cannot connect to Pwd=***: refused", "cannot connect to Pwd=***: refused"},
        {"postgresql://db.example:5432/lib", "postgresql://db.example:5432/lib"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RedactPassword(row.in), row.out) << row.in;
    }
}

}  // namespace
}  // namespace framework
