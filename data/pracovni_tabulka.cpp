#include "pracovni_tabulka.h"

#include "bulk_insert.h"
#include "catalogue.h"
#include "util/path_resolver.h"
#include "util/text_utils.h"

#include <QDebug>

namespace brix {

PracovniTabulka::PracovniTabulka(Database& db, const QString& adresar,
                                 const QVector<FieldDef>& pole, const QStringList& primarniKlic,
                                 const QVector<IndexDef>& indexy)
    : db_(db) {
    const QString slozka = resolvePath(db.root(), adresar).path;
    auto obsazeno = [&](const QString& nazev) {
        const QString adresa = adresar + QLatin1Char('\\') + nazev;
        if (db.findTable(adresa)) return true;
        if (resolvePath(slozka, nazev + QStringLiteral(".db")).exists) return true;
        // A table a copy that ended without cleaning up left behind.
        TableDef sonda;
        sonda.sqlName =
            Catalogue::normalizeAddress(adresa).replace(QLatin1Char('\\'), QLatin1Char('_'));
        return !db.physicalColumns(sonda).isEmpty();
    };
    nazev_ = NazevPracovniTabulky(obsazeno);
    if (nazev_.isEmpty())
        throw StorageError(
            StorageErrorKind::Other,
            QStringLiteral("Pracovní tabulku v adresáři %1 nelze pojmenovat").arg(adresar));
    TableDef def;
    def.directory = adresar;
    def.file = nazev_;
    def.fields = pole;
    def.primaryKey = primarniKlic;
    def.indexes = indexy;
    def_ = &db.defineTable(std::move(def));
}

PracovniTabulka::~PracovniTabulka() {
    try {
        db_.dropTable(def_->address());
    } catch (const StorageError& e) {
        // Nothing to tell the user: the table is empty of meaning and its name is never drawn
        // again while it exists.
        qWarning().noquote() << "Brix: work table" << def_->address()
                             << "not dropped:" << e.message();
    }
}

} // namespace brix
