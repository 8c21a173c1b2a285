// The functions of libcurl this program calls, opening the library on the
// first call (see bibliotecadiferida.h).  Each one hands its arguments on
// unchanged.
#define CURL_DISABLE_TYPECHECK
#include <cstdarg>
#include <curl/curl.h>

#include "platform/bibliotecadiferida.h"

// Supplies, inside each wrapper, the f that its body then calls. It takes the bare function name,
// so wrapper and library symbol must be spelled alike.
#define CURL_DIFERIDA(nombre) BIBLIOTECA_DIFERIDA("libcurl.so.4", nombre)

extern "C" {

// The wrappers carry the library's own names and C linkage, so callers use curl.h as usual and
// reach the library through here.
CURLcode curl_global_init(long flags)
{
    CURL_DIFERIDA(curl_global_init);
    return f(flags);
}

CURL* curl_easy_init(void)
{
    CURL_DIFERIDA(curl_easy_init);
    return f();
}

// Variadic arguments cannot be passed on as they are, so the value is taken out with its exact
// type and handed over again. Callers must therefore pass what the option expects: a long option
// needs 10L, not 10.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    CURL_DIFERIDA(curl_easy_setopt);
    // The value's kind follows from the option's number, as the library
    // itself reads it: a long, a pointer (data or function) or an offset.
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    // Option numbers are grouped by kind: CURLOPT_TIMEOUT (13) is read as a long and CURLOPT_URL
    // (10002) as a pointer. Blob options lie above the offsets and fall to the last branch, being
    // pointers as well.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        r = f(curl, option, va_arg(ap, long));
    else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB)
        r = f(curl, option, va_arg(ap, curl_off_t));
    else
        r = f(curl, option, va_arg(ap, void*));
    va_end(ap);
    return r;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    CURL_DIFERIDA(curl_easy_getinfo);
    // Every kind of answer is written through one pointer.
    va_list ap;
    va_start(ap, info);
    // The caller's pointer may be to a long, a double or a char*; it is passed on untyped, and the
    // library writes through it according to info.
    void* destino = va_arg(ap, void*);
    va_end(ap);
    return f(curl, info, destino);
}

CURLcode curl_easy_perform(CURL* curl)
{
    CURL_DIFERIDA(curl_easy_perform);
    return f(curl);
}

void curl_easy_reset(CURL* curl)
{
    CURL_DIFERIDA(curl_easy_reset);
    f(curl);
}

void curl_easy_cleanup(CURL* curl)
{
    CURL_DIFERIDA(curl_easy_cleanup);
    f(curl);
}

const char* curl_easy_strerror(CURLcode code)
{
    CURL_DIFERIDA(curl_easy_strerror);
    return f(code);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* data)
{
    CURL_DIFERIDA(curl_slist_append);
    return f(list, data);
}

void curl_slist_free_all(struct curl_slist* list)
{
    CURL_DIFERIDA(curl_slist_free_all);
    f(list);
}

CURLcode curl_easy_pause(CURL* curl, int bitmask)
{
    CURL_DIFERIDA(curl_easy_pause);
    return f(curl, bitmask);
}

CURLM* curl_multi_init(void)
{
    CURL_DIFERIDA(curl_multi_init);
    return f();
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl)
{
    CURL_DIFERIDA(curl_multi_add_handle);
    return f(multi, curl);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
    CURL_DIFERIDA(curl_multi_remove_handle);
    return f(multi, curl);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    CURL_DIFERIDA(curl_multi_perform);
    return f(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount, int timeoutMs, int* ret)
{
    CURL_DIFERIDA(curl_multi_poll);
    return f(multi, extra, extraCount, timeoutMs, ret);
}

CURLMcode curl_multi_timeout(CURLM* multi, long* timeoutMs)
{
    CURL_DIFERIDA(curl_multi_timeout);
    return f(multi, timeoutMs);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    CURL_DIFERIDA(curl_multi_info_read);
    return f(multi, queued);
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    CURL_DIFERIDA(curl_multi_cleanup);
    return f(multi);
}

}  // extern "C"

// The library name is written here a second time and must stay equal to the one in CURL_DIFERIDA.
// The function names are plain strings, so the compiler does not notice a misspelled or renamed
// one.
QString BibliotecaDiferida::FaltaCurl(const QString& para)
{
    return falta("libcurl.so.4", "libcurl",
                 {"curl_global_init", "curl_easy_init", "curl_easy_setopt", "curl_easy_getinfo", "curl_easy_perform",
                  "curl_easy_reset", "curl_easy_cleanup", "curl_easy_strerror", "curl_slist_append",
                  "curl_slist_free_all"},
                 para);
}
