// Which dialog and which ring a connection failure gets: from the SQLSTATE when the server sent
// one, whatever its language, and from the English wording of the server and of libpq otherwise.

#include <gtest/gtest.h>

#include "shell/login/QuillonLoginFailure.h"

namespace quillon {
namespace {

using enum TQuillon_BlameLoginFail;

// One connection failure as the server or libpq reports it, with the dialog and blame expected for
// it. The classification needs only these two texts, so no case opens a connection.
struct LoginFailureCase {
  const char* name;
  const char* sqlState;
  const char* message;
  TQuillon_BlameLoginFail blame;
  // Held as UTF-8, because a dialog can repeat the server's message, guillemets included.
  const char* dialog;
};

class LoginFailureClassification : public ::testing::TestWithParam<LoginFailureCase> {};

TEST_P(LoginFailureClassification, GivesTheDialogAndTheBlame) {
  const LoginFailureCase& c = GetParam();
  const TQuillonLoginFailure failure = ClassifyLoginFailure(c.sqlState, c.message);
  EXPECT_EQ(failure.Blame, c.blame);
  // The whole text is compared: a missing database has the original message appended, while the
  // other dialogs here are fixed sentences that leave the server's wording out.
  EXPECT_EQ(failure.DialogText, QString::fromUtf8(c.dialog));
}

// With 28P01, 28000, 3D000 and 53300 the state decides, so the German and French messages need no
// matching words, and a role that "does not exist" is blamed on the password, not on the database.
// With 08001 the English wording decides. The same "too many clients" text thus gives "no free
// connections" under 53300 but only the general dialog under 08001.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFailureClassification,
    ::testing::Values(
        LoginFailureCase{"GermanServerWithSqlState", "28P01",
                         "FATAL:  Passwort-Authentifizierung für Benutzer »x« fehlgeschlagen", BLAME_PASSWORD,
                         "Username or Password is invalid."},
        LoginFailureCase{"UnknownAccountSqlState", "28000", "FATAL:  role \"x\" does not exist", BLAME_PASSWORD,
                         "Username or Password is invalid."},
        LoginFailureCase{"MissingDatabaseSqlState", "3D000", "FATAL:  la base « y » n'existe pas", BLAME_UNKNOWN,
                         "Database not found. FATAL:  la base « y » n'existe pas"},
        LoginFailureCase{"NoFreeConnections", "53300",
                         "The server has no free connections (connection to server at \"127.0.0.1\", port 5432 failed: "
                         "FATAL:  sorry, too many clients already)",
                         BLAME_SERVER, "The server has no free connections."},
        LoginFailureCase{"PasswordText", "08001",
                         "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication "
                         "failed for user \"db_alice\"",
                         BLAME_PASSWORD, "Username or Password is invalid."},
        LoginFailureCase{"NoPasswordGiven", "08001", "fe_sendauth: no password supplied", BLAME_PASSWORD,
                         "Username or Password is invalid."},
        LoginFailureCase{
            "MissingDatabaseText", "08001",
            "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"nodb\" does not "
            "exist",
            BLAME_UNKNOWN,
            "Database not found. connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database "
            "\"nodb\" does not exist"},
        LoginFailureCase{"Refused", "08001",
                         "connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server "
                         "running on that host and accepting TCP/IP connections?",
                         BLAME_SERVER, "Server not found."},
        LoginFailureCase{"UnknownHost", "08001",
                         "could not translate host name \"nohost\" to address: Name or service not known", BLAME_SERVER,
                         "Server not found."},
        LoginFailureCase{"TimedOut", "08001", "connection to server at \"10.1.1.1\", port 5432 failed: timeout expired",
                         BLAME_SERVER, "Server not found."},
        LoginFailureCase{"PortNotANumber", "08001", "invalid integer value \"abc\" for connection option \"port\"",
                         BLAME_UNKNOWN, "Invalid parameters."},
        LoginFailureCase{"AnythingElse", "08001", "FATAL:  sorry, too many clients already", BLAME_UNKNOWN,
                         "Could not connect to database."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginErrorLines, SplitsAtColonsAndLineBreaksAndDropsBlankPieces) {
  // The colon after "failed" and the one after "FATAL" each end a piece, and so does the line
  // break; the comma before "port" does not. Surrounding white space goes as well: the two spaces
  // before "password" and the tab before "more" are missing from the result.
  EXPECT_EQ(LoginErrorLines("connection to server at \"h\", port 1 failed: FATAL:  password failed\n\tmore"),
            (QStringList{QStringLiteral("connection to server at \"h\", port 1 failed"), QStringLiteral("FATAL"),
                         QStringLiteral("password failed"), QStringLiteral("more")}));
}

}  // namespace
}  // namespace quillon
