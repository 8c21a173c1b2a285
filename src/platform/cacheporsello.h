#pragma once
// What was read of files, kept by a key and used again, without reading the
// files, only while each of them keeps the seal it had when it was read.
//
// The same rule for every such memory of the program: a value is recognised
// by its seals only when each of them is settled (a file changed within the
// last two seconds may change again and keep its seal, so what was read of
// it is read again next time); the memory holds a bounded number of keys
// and starts over when full.  Each user keeps its own (a member, or one per
// thread): no lock is taken.

#include "platform/archivoseguro.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace ArchivoSeguro {

template <typename T, std::size_t N = 1>
class CachePorSello {
public:
    using Sellos = std::array<Sello, N>;
    using Actuales = std::array<std::optional<Sello>, N>;

    explicit CachePorSello(qsizetype capacidad) : capacidad_(capacidad) {}

    // The value kept for `clave`, whatever its seals; null when none is.
    T* busca(const QString& clave)
    {
        const auto it = entradas_.find(clave);
        return it == entradas_.end() ? nullptr : &it->valor;
    }

    // The value kept for `clave` when each of `ahora` is the settled seal
    // its file had when the value was read; null otherwise.
    T* vigente(const QString& clave, const Actuales& ahora)
    {
        const auto it = entradas_.find(clave);
        if (it == entradas_.end() || !it->sellado)
            return nullptr;
        for (std::size_t i = 0; i < N; ++i)
            if (!ahora[i] || !(*ahora[i] == it->sellos[i]))
                return nullptr;
        return &it->valor;
    }

    // The value for `clave` (a new one when none is kept), not recognised by
    // any seal until `sella`.  The reference holds until the next call.
    T& valor(const QString& clave)
    {
        auto it = entradas_.find(clave);
        if (it == entradas_.end()) {
            if (entradas_.size() >= capacidad_)
                entradas_.clear();
            it = entradas_.insert(clave, Entrada{});
        }
        it->sellado = false;
        return it->valor;
    }

    // The seals the value of `clave` was read under; when any of them is
    // not settled yet, the value is not recognised by them.
    void sella(const QString& clave, const Sellos& sellos)
    {
        const auto it = entradas_.find(clave);
        if (it == entradas_.end())
            return;
        it->sellado = true;
        for (const Sello& s : sellos)
            it->sellado = it->sellado && s.asentado();
        it->sellos = sellos;
    }

    void guarda(const QString& clave, const Sellos& sellos, T v)
    {
        valor(clave) = std::move(v);
        sella(clave, sellos);
    }

    void olvida(const QString& clave) { entradas_.remove(clave); }

private:
    struct Entrada {
        T valor{};
        Sellos sellos{};
        bool sellado = false;
    };
    QHash<QString, Entrada> entradas_;
    qsizetype capacidad_;
};

}  // namespace ArchivoSeguro
