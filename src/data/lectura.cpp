/*
 * Pairs beginRead with endRead; for a closed DB_Dll cn_ stays null and neither runs.
 */
#include "data/lectura.h"

#include "data/ado.h"
#include "data/db_dll.h"

Lectura::Lectura(AdoConnection& cn) : cn_(&cn)
{
    cn_->beginRead();
}

Lectura::Lectura(DB_Dll& db)
{
    if (!db.gOpenFlag)
        return;
    cn_ = &db.gCnn();
    cn_->beginRead();
}

Lectura::~Lectura()
{
    if (cn_)
        cn_->endRead();
}
