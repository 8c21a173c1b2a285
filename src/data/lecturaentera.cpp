/*
 * Turns SQLite's file mapping off for the object's lifetime and restores the earlier limit.
 */
#include "data/lecturaentera.h"

#include <QSqlQuery>
#include <QString>

#include "data/ado.h"

namespace LecturaEntera {

SinMapa::SinMapa(AdoConnection& cn)
{
    if (!cn.isOpen() || cn.engine() != Engine::SQLite)
        return;
    QSqlQuery q(cn.db());
    if (!q.exec(QStringLiteral("PRAGMA mmap_size")) || !q.next())
        return;
    antes_ = q.value(0).toLongLong();
    q.finish();
    // cn_ is set only after the change succeeded, so the destructor restores nothing otherwise.
    if (antes_ > 0 && q.exec(QStringLiteral("PRAGMA mmap_size = 0")))
        cn_ = &cn;
}

SinMapa::~SinMapa()
{
    if (!cn_ || !cn_->isOpen())
        return;
    QSqlQuery q(cn_->db());
    q.exec(QStringLiteral("PRAGMA mmap_size = ") + QString::number(antes_));
}

}  // namespace LecturaEntera
