/*
 * Owns one libpq connection and turns its failures into PostgresError. Execute binds named
 * parameters and ExecuteScript sends plain text; both pass the outcome through Check, which
 * returns the result or throws with the SQLSTATE. Only the redacted URL is kept after connecting,
 * for use in messages.
 */
#include "service/storage/postgres_connection.h"

#include <libpq-fe.h>

#include <regex>

namespace golf::service {
namespace {

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The first line of a statement, enough to tell which one failed.
std::string Summary(std::string_view sql) {
  std::string s(sql.substr(0, std::min(sql.find('\n'), std::size_t{80})));
  return s.size() < sql.size() ? s + " ..." : s;
}

}  // namespace

std::string RedactedPostgresUrl(std::string_view url) {
  static const std::regex userPassword(R"(^(postgres(?:ql)?://[^:/@?]*):[^@/?]*@)");
  static const std::regex passwordParameter(R"(([?&]password=)[^&]*)");
  std::string s = std::regex_replace(std::string(url), userPassword, "$1:***@");
  return std::regex_replace(s, passwordParameter, "$1***");
}

PostgresConnection::PostgresConnection(const std::string& url) : url_(RedactedPostgresUrl(url)) {
  // Later entries win, so the URL's own settings override these defaults.
  const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"10", "golf-service", url.c_str(), nullptr};
  // The final 1 lets libpq expand the URL passed as dbname into separate settings.
  conn_ = PQconnectdbParams(keywords, values, 1);
  if (!conn_) throw PostgresError("cannot connect to " + url_ + ": out of memory", "");
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish. A failed connection
    // must still be freed here.
    std::string reason = Trimmed(PQerrorMessage(conn_));
    PQfinish(conn_);
    conn_ = nullptr;
    throw PostgresError("cannot connect to the PostgreSQL database " + url_ + ": " + reason, "");
  }
  // Notices (for example "relation exists, skipping") are of no interest on the service's output.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

bool PostgresConnection::IsUsable() const { return PQstatus(conn_) == CONNECTION_OK; }

PostgresResult PostgresConnection::Check(pg_result* raw, std::string_view sql) {
  PostgresResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  // libpq returns a null result when it runs out of memory or cannot send the statement. Its
  // status counts as a fatal error, and the reason then comes from the connection.
  const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
  std::string reason = raw ? Trimmed(PQresultErrorMessage(raw)) : Trimmed(PQerrorMessage(conn_));
  if (reason.empty()) reason = Trimmed(PQerrorMessage(conn_));
  if (!IsUsable()) reason = "lost the connection to " + url_ + ": " + reason;
  throw PostgresError("SQL failed (" + Summary(sql) + "): " + reason, state ? state : "");
}

PostgresResult PostgresConnection::Execute(std::string_view sql, const PostgresParameters& parameters) {
  const auto bound = parameters.Bind(sql);
  // The extended protocol takes a single statement; the last 0 asks for results in text format.
  return Check(PQexecParams(conn_, bound.sql.c_str(), static_cast<int>(bound.values.size()), bound.types.data(),
                            bound.values.data(), bound.lengths.data(), bound.formats.data(), 0),
               sql);
}

// PQexec runs the statements as one implicit transaction unless the script has its own BEGIN or
// COMMIT, so a failure undoes the earlier ones.
void PostgresConnection::ExecuteScript(const std::string& sql) { Check(PQexec(conn_, sql.c_str()), sql); }

}  // namespace golf::service
