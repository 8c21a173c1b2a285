// JSON::ReadJSON against QJsonDocument on the same ~10 MB reply, and on half
// of it, to show that the reader grows linearly.

#include <QJsonDocument>
#include <QString>
#include <benchmark/benchmark.h>

#include "core/json.h"

namespace {

QString reply(int items)
{
    QString s = QStringLiteral("{\"total\":%1,\"items\":[").arg(items);
    s.reserve(items * 230);
    for (int i = 0; i < items; ++i) {
        if (i)
            s += u',';
        s += QStringLiteral(
                 "{\"codigo\":\"%1\",\"descripcion\":\"Articulo de prueba %1 \\\"premium\\\" \\u00e9\","
                 "\"precio\":%1.25,\"stock\":-%2,\"activo\":true,\"rubro\":null,"
                 "\"tags\":[\"a\",\"b\",%3]}")
                 .arg(i)
                 .arg(i % 97)
                 .arg(i % 13);
    }
    return s + QStringLiteral("]}");
}

const QString& input(int megabytes)
{
    static QString ten = reply(68000);
    static QString five = reply(34000);
    return megabytes >= 10 ? ten : five;
}

void BM_ReadJSON(benchmark::State& st)
{
    const QString& text = input(int(st.range(0)));
    for (auto _ : st) {
        JSON::Value v = JSON::ReadJSON(text);
        benchmark::DoNotOptimize(v);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size() * 2);
    st.counters["chars"] = double(text.size());
}

// The bare engine: Qt's own parser, given the UTF-8 bytes it needs (the
// conversion is part of the work, since replies arrive as text).
void BM_QJsonDocument(benchmark::State& st)
{
    const QString& text = input(int(st.range(0)));
    for (auto _ : st) {
        QJsonDocument d = QJsonDocument::fromJson(text.toUtf8());
        benchmark::DoNotOptimize(d);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * text.size() * 2);
}

}  // namespace

BENCHMARK(BM_ReadJSON)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QJsonDocument)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
