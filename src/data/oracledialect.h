#pragma once
// The Oracle rewrite of the suite's T-SQL, text to text (there is no Oracle
// engine behind it: the program answers Oracle connections with "not
// supported"; the rewrite is kept for the suite's scripts and tests).
//
// Built on the tokenizer: literals, comments and names are never touched by
// the substitutions, and scripts split at statement boundaries only.

#include <QString>
#include <QStringList>

// One statement: TOP n -> ROWNUM (as a subquery when the statement orders
// or groups), LEN -> LENGTH, [names] -> "names", date literals compared with
// a value -> TO_DATE(..., 'DD/MM/YYYY[ HH24:MI:SS]'), CHARINDEX(a, b[, s])
// -> INSTR(b, a[, s]), CONVERT(varchar|nvarchar|char, x[, style]) ->
// TO_CHAR(x[, format]), CONVERT(int, x) -> TO_NUMBER(x), "= ''" after WHERE
// -> IS NULL, SUBSTRING -> SUBSTR, ISNULL -> NVL.
QString oracleRewrite(const QString& tsql);

// A script cut into the pieces to run, each already rewritten.  Transaction
// statements come as the pieces "SET TRANSACTION", "COMMIT" and "ROLLBACK";
// SET NOCOUNT and GO lines disappear; IF [NOT] EXISTS (query) statement
// becomes a PL/SQL block that keeps the condition.
QStringList oracleSplit(const QString& script);
