// The functions of the PostgreSQL client library this program calls on
// the connections Qt's driver opens, reaching the library on the first call
// (see platform/bibliotecadiferida.h; by then the driver has loaded it).
// Each one hands its arguments on unchanged.
#include <libpq-fe.h>

#include "platform/bibliotecadiferida.h"

// Names the library once for the wrappers below; each use provides the f that the wrapper calls.
// The signatures must stay equal to those in libpq-fe.h: extern "C" functions cannot be
// overloaded, so a differing one does not compile.
#define PQ_DIFERIDA(nombre) BIBLIOTECA_DIFERIDA("libpq.so.5", nombre)

extern "C" {

// Interruptor::interrumpe calls this, possibly from a thread other than the connection's.
int PQcancel(PGcancel* cancel, char* errbuf, int errbufsize)
{
    PQ_DIFERIDA(PQcancel);
    return f(cancel, errbuf, errbufsize);
}

// Also ends the life of the strings that PQgetvalue, PQfname and PQcmdTuples returned for this
// result.
void PQclear(PGresult* res)
{
    PQ_DIFERIDA(PQclear);
    f(res);
}

char* PQcmdTuples(PGresult* res)
{
    PQ_DIFERIDA(PQcmdTuples);
    return f(res);
}

// The text belongs to the connection and must not be freed; copy it before the next operation on
// that connection.
char* PQerrorMessage(const PGconn* conn)
{
    PQ_DIFERIDA(PQerrorMessage);
    return f(conn);
}

// The caller owns the result and must pass it to PQclear, also when the statement failed.
PGresult* PQexec(PGconn* conn, const char* query)
{
    PQ_DIFERIDA(PQexec);
    return f(conn, query);
}

// A null entry in paramValues sends SQL NULL; paramLengths counts only for parameters in binary
// format.
PGresult* PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues, const int* paramLengths, const int* paramFormats, int resultFormat)
{
    PQ_DIFERIDA(PQexecPrepared);
    return f(conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

// For varchar the modifier is the declared length plus 4, so varchar(40) gives 44; -1 means there
// is none.
int PQfmod(const PGresult* res, int field_num)
{
    PQ_DIFERIDA(PQfmod);
    return f(res, field_num);
}

char* PQfname(const PGresult* res, int field_num)
{
    PQ_DIFERIDA(PQfname);
    return f(res, field_num);
}

void PQfreeCancel(PGcancel* cancel)
{
    PQ_DIFERIDA(PQfreeCancel);
    f(cancel);
}

void PQfreemem(void* ptr)
{
    PQ_DIFERIDA(PQfreemem);
    f(ptr);
}

int PQfsize(const PGresult* res, int field_num)
{
    PQ_DIFERIDA(PQfsize);
    return f(res, field_num);
}

// Gives 0 (InvalidOid) for a column that is not a plain table column, such as an expression.
Oid PQftable(const PGresult* res, int field_num)
{
    PQ_DIFERIDA(PQftable);
    return f(res, field_num);
}

Oid PQftype(const PGresult* res, int field_num)
{
    PQ_DIFERIDA(PQftype);
    return f(res, field_num);
}

PGcancel* PQgetCancel(PGconn* conn)
{
    PQ_DIFERIDA(PQgetCancel);
    return f(conn);
}

// Needed beside PQgetvalue, which returns an empty string both for NULL and for an empty text.
int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    PQ_DIFERIDA(PQgetisnull);
    return f(res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    PQ_DIFERIDA(PQgetlength);
    return f(res, tup_num, field_num);
}

char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    PQ_DIFERIDA(PQgetvalue);
    return f(res, tup_num, field_num);
}

int PQisBusy(PGconn* conn)
{
    PQ_DIFERIDA(PQisBusy);
    return f(conn);
}

int PQnfields(const PGresult* res)
{
    PQ_DIFERIDA(PQnfields);
    return f(res);
}

int PQntuples(const PGresult* res)
{
    PQ_DIFERIDA(PQntuples);
    return f(res);
}

PGresult* PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes)
{
    PQ_DIFERIDA(PQprepare);
    return f(conn, stmtName, query, nParams, paramTypes);
}

// Null when the error does not carry the field asked for.
char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    PQ_DIFERIDA(PQresultErrorField);
    return f(res, fieldcode);
}

char* PQresultErrorMessage(const PGresult* res)
{
    PQ_DIFERIDA(PQresultErrorMessage);
    return f(res);
}

// Accepts a null result and reports it as PGRES_FATAL_ERROR.
ExecStatusType PQresultStatus(const PGresult* res)
{
    PQ_DIFERIDA(PQresultStatus);
    return f(res);
}

ConnStatusType PQstatus(const PGconn* conn)
{
    PQ_DIFERIDA(PQstatus);
    return f(conn);
}

PGTransactionStatusType PQtransactionStatus(const PGconn* conn)
{
    PQ_DIFERIDA(PQtransactionStatus);
    return f(conn);
}

// Allocates a new buffer, to be released with PQfreemem; its size comes from retbuflen, as the
// bytes may include zeros.
unsigned char*PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen)
{
    PQ_DIFERIDA(PQunescapeBytea);
    return f(strtext, retbuflen);
}

}  // extern "C"
