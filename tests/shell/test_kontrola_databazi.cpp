// The database check: a fresh root is clean; planted faults are found in their directories and
// saved, and gone once mended; another copy on the root (in this process or another) makes it
// "in use"; the online backup copies the data as it was.

#include "kontrola_databazi.h"

#include "codec.h"
#include "database.h"
#include "root_lock.h"
#include "table.h"
#include "table_check.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brix;

namespace {

class KontrolaDatabaziTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::open(dir.path());
        zamek = std::make_unique<RootLock>(dir.path());
        ASSERT_TRUE(zamek->held());
    }
    QString sql(const char* adresa) { return db->table(QString::fromUtf8(adresa)).sqlName; }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<RootLock> zamek;
};

TEST_F(KontrolaDatabaziTest, PlantedFaultsAreFoundSavedAndGoneOnceMended) {
    KontrolaDatabazi k = ZkontrolujDatabaze(*db, *zamek);
    EXPECT_TRUE(k.bezChyb()) << k.nalezy.join('\n').toStdString();
    QStringList radky;
    ASSERT_TRUE(readTextLines(k.soubor, &radky));
    EXPECT_EQ(radky.last(), QStringLiteral("Nebyly nalezeny žádné chyby."));

    const QString pol = sql("Banka\\Banka_Pol"), hlav = sql("Banka\\Banka_Hlav"),
                  prij = sql("Int_Ucty\\Prijem\\Pol_Prij");
    // Two items with one key (a blank statement kind counts as equal), a header whose
    // description is longer than its field and whose date is not a date, an item of a receipt
    // that does not exist.
    db->exec(QStringLiteral("INSERT INTO %1 (cis_dokl, porcis, cena) VALUES ('1', 1, 5), "
                            "('1', 1, 'pět')")
                 .arg(pol));
    db->exec(QStringLiteral("INSERT INTO %1 (druh_dokl, cis_dokl, popis, datum) VALUES "
                            "('BV', '1', '%2', '31.12.2025')")
                 .arg(hlav, QString(50, QLatin1Char('x'))));
    db->exec(QStringLiteral("INSERT INTO %1 (cis_uctu, porcis) VALUES (99, 1)").arg(prij));

    k = ZkontrolujDatabaze(*db, *zamek);
    EXPECT_FALSE(k.bezChyb());
    EXPECT_EQ(k.chybneAdresare,
              (QStringList{QStringLiteral("Banka"), QStringLiteral("Int_Ucty\\Prijem")}));
    const QString vse = k.nalezy.join(QLatin1Char('\n'));
    for (const char* c :
         {"Banka: Banka\\Banka_Pol: 1 hodnot klíče (Druh_Dokl;Cis_Dokl;PorCis) je uloženo víckrát",
          "Banka: Banka\\Banka_Pol: pole Cena má u 1 vět hodnotu jiného druhu",
          "Banka: Banka\\Banka_Hlav: pole Popis má u 1 vět hodnotu jiného druhu nebo delší než 40",
          "Banka: Banka\\Banka_Hlav: pole Datum má u 1 vět hodnotu jiného druhu",
          "Int_Ucty\\Prijem: Int_Ucty\\Prijem\\Pol_Prij: 1 vět nemá hlavičku v "
          "Int_Ucty\\Prijem\\Hla_Prij"})
        EXPECT_TRUE(vse.contains(QString::fromUtf8(c))) << c << "\n" << vse.toStdString();
    ASSERT_TRUE(readTextLines(k.soubor, &radky));
    EXPECT_TRUE(radky.join(QLatin1Char('\n')).contains(k.nalezy.first()));
    EXPECT_EQ(vetaChybyVAdresari(k.chybneAdresare[0]),
              QStringLiteral("Byly nalezeny chyby v adresáři Banka"));

    db->exec(QStringLiteral("DELETE FROM %1 WHERE cena = 'pět'").arg(pol));
    db->exec(QStringLiteral("UPDATE %1 SET popis = 'x', datum = '2025-12-31'").arg(hlav));
    db->exec(QStringLiteral("DELETE FROM %1").arg(prij));
    EXPECT_TRUE(ZkontrolujDatabaze(*db, *zamek).bezChyb());
}

TEST_F(KontrolaDatabaziTest, AnotherCopyOnTheRootMakesItInUse) {
    {
        RootLock druha(dir.path());
        ASSERT_TRUE(druha.held());
        const KontrolaDatabazi k = ZkontrolujDatabaze(*db, *zamek);
        EXPECT_TRUE(k.pouzivana);
        EXPECT_TRUE(k.soubor.isEmpty());
        // The refused try keeps this copy's shared lock: the other still cannot have the root.
        EXPECT_TRUE(zamek->held());
        EXPECT_FALSE(druha.tryExclusive());
    }
    EXPECT_FALSE(ZkontrolujDatabaze(*db, *zamek).pouzivana);
    EXPECT_FALSE(zamek->exclusive());

    // Another process: brix-db check while this copy works on the root.
    QProcess p;
    p.start(QStringLiteral(BRIX_DB_TOOL), {QStringLiteral("check"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(vetaDatabazePouzivana()));
    zamek.reset();
    p.start(QStringLiteral(BRIX_DB_TOOL), {QStringLiteral("check"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST_F(KontrolaDatabaziTest, TheOnlineBackupHoldsTheDataAsItWas) {
    Table h(*db, QStringLiteral("Banka\\Banka_Hlav"));
    h.open();
    for (int i = 1; i <= 50; ++i) {
        h.insert();
        h.field(QStringLiteral("Druh_Dokl")).setString(QStringLiteral("BV"));
        h.field(QStringLiteral("Cis_Dokl")).setString(QString::number(i));
        h.field(QStringLiteral("Popis")).setString(QStringLiteral("Výpis č. %1").arg(i));
        h.post();
    }
    QTemporaryDir kopie;
    ASSERT_TRUE(backupDatabase(*db, kopie.filePath(QStringLiteral("brix.sqlite"))));
    h.first();
    h.remove(); // after the backup: not in it
    auto zaloha = Database::open(kopie.path(), {.create = false, .upgrade = false});
    Table z(*zaloha, QStringLiteral("Banka\\Banka_Hlav"));
    z.open();
    EXPECT_EQ(z.recordCount(), 50);
    ASSERT_TRUE(z.findKey({QStringLiteral("BV"), QStringLiteral("7")}));
    EXPECT_EQ(z.field(QStringLiteral("Popis")).asString(), QStringLiteral("Výpis č. 7"));
    QString chyba;
    EXPECT_FALSE(backupDatabase(*db, QStringLiteral("/nonexistent/dir/x.sqlite"), &chyba));
    EXPECT_TRUE(chyba.startsWith(QStringLiteral("Zálohu "))) << chyba.toStdString();
}

} // namespace
