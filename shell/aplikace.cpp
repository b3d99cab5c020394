#include "aplikace.h"

#include "cis_rada_form.h"
#include "cisla_uctu_form.h"
#include "database.h"
#include "datacis.h"
#include "dialogs/criteria_dialogs.h"
#include "formul_banka_hlav.h"
#include "formul_dl_grid.h"
#include "formul_dl_vstup.h"
#include "formul_dlp_grid.h"
#include "formul_fav_grid.h"
#include "formul_fav_vstup.h"
#include "formul_firma.h"
#include "formul_iprij_grid.h"
#include "formul_ivyd_grid.h"
#include "formul_objv_grid.h"
#include "formul_skl_pol.h"
#include "formul_var_vyr_ks.h"
#include "formul_vyr_kontrola.h"
#include "formulare.h"
#include "hlavni_okno.h"
#include "kontrola_databazi.h"
#include "koren.h"
#include "nastaveni_form.h"
#include "nulovani.h"
#include "o_aplikaci.h"
#include "platform.h"
#include "pravidla_dokladu.h"
#include "prihlaseni.h"
#include "prihlaseni_dlg.h"
#include "prikazy.h"
#include "propojeni.h"
#include "propojeni_ciselniku.h"
#include "reportwindows.h"
#include "rodina.h"
#include "storage_error.h"
#include "tisk_statistik.h"
#include "util/message_hook.h"
#include "util/nastaveni.h"
#include "varianty.h"
#include "vstup/register_tools.h"
#include "vstup/tisk_seznamu.h"
#include "zamestnanci.h"

#include <QApplication>
#include <QScreen>

namespace brix {

void PropojZpravySPlatformou() {
    setMessageHook([](MessageKind kind, const QString& cap, const QString& text) {
        Platform::current().tellUser(kind, cap, text);
    });
}

Aplikace::Aplikace(const QString& datovyKoren, const QStringList& argumenty)
    : koren_(datovyKoren), argumenty_(argumenty) {}

Aplikace::~Aplikace() {
    varianty_.reset();
    zamestnanci_.reset();
    nastaveni_.reset();
    udajeFirmy_.reset();
    menu_.reset();
    dm_.reset();
    db_.reset();
    zamek_.reset();
}

bool Aplikace::spust() {
    // The machine configuration was read with the platform, before any form.
    PropojZpravySPlatformou();
    InstalujNastrojeRegistru();
    report::installReportWindows();
    Verbose() = JeVerbose(argumenty_);

    // The data root is ready before any form reads its files: a new or empty directory gets
    // its settings files first, so that no form misses them.
    try {
        PripravaKorene p = PripravDatovyKoren(koren_);
        pripraveno_ = std::move(p.db);
        novyKoren_ = p.novy;
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }

    menu_ = std::make_unique<TFormMenu>();
    auto about = std::make_unique<TAboutBox>();
    udajeFirmy_ = std::make_unique<TFormulUdajeFirmy>(koren_);

    about->nastavSplash(true);
    about->show();
    about->repaint();
    QApplication::processEvents();

    const bool ok = vytvorSdileneFormulare(about.get());

    about->nastavSplash(false);
    about->close();
    about.reset();
    if (!ok) return false;

    propojPrikazy();
    if (!restoreFormGeometry(*menu_)) placeForm(*menu_, menu_->size());
    menu_->show();
    return prvniZobrazeni();
}

void Aplikace::obnovStav() {
    if (!menu_ || !db_) return;
    bool prazdny = false;
    try {
        prazdny = KatalogPrazdny(*db_);
    } catch (const StorageError&) {
        // The line of where to begin is a help only; the state shows without it.
    }
    menu_->zobrazStav(PrihlasenyUzivatel(), udajeFirmy().Nazev,
                      db_->onServer()
                          ? koren_ + QStringLiteral(" · server ") + db_->storageDescription()
                          : koren_,
                      prazdny);
}

bool Aplikace::vytvorSdileneFormulare(QWidget* splash) {
    try {
        db_ = std::move(pripraveno_);
        zamek_ = std::make_unique<RootLock>(db_->root());
        dm_ = std::make_unique<TDataCis>(*db_);
        doklad::InstalujPravidlaDokladu(*dm_, sklad::NastaveniPohybuBehu);
        InstalujVraceniVariant(*dm_);
        varianty_ = std::make_unique<TFormulVarVyrKS>(*dm_);
        if (!MaZamestnance(*dm_)) {
            if (splash) splash->hide();
            TFormulPrvniStart prvni(*dm_);
            if (Platform::current().execModal(prvni) != QDialog::Accepted) return false;
            // Then the own company, which every print carries; "&Zruš" leaves it for later.
            // Data taken over from the old program brought their own.
            if (!prvni.prevedeno()) {
                udajeFirmy_->nacti();
                Platform::current().execModal(*udajeFirmy_);
            }
        }
        // After the first start, which may have brought the old program's files along.
        if (novyKoren_) udajeFirmy_->nacti();
        zamestnanci_ = std::make_unique<TFormulZamestGrid>(*dm_, false);
    } catch (const StorageError& e) {
        Platform::current().error(e.message());
        return false;
    }
    nastaveni_ = std::make_unique<TFormulNastaveni>(koren_);
    if (nastaveni_->stavNacteni() == StavNacteni::Chybi)
        Platform::current().error(QStringLiteral("Soubor %1 nelze otevřít, platí výchozí "
                                                 "nastavení.")
                                      .arg(QString::fromUtf16(kSouborNastaveni)));
    return true;
}

bool Aplikace::prvniZobrazeni() {
    Platform& p = Platform::current();
    NastaveniProgramu& n = nastaveniProgramu();
    if (n.Tiskarna >= 0 && n.Tiskarna < p.printers().size() && !p.selectPrinter(n.Tiskarna))
        p.error(QStringLiteral("Nelze inicializovat nastavenou tiskárnu"));
    if (n.PoklZasuvka) ZasuvkaInit();

    {
        TPasswordDlg login(*dm_, menu_.get());
        if (p.execModal(login) != QDialog::Accepted) {
            menu_->close();
            return false;
        }
        menu_->povolPrava(login.moduly());
        zamestnanci_->nastavSpravce(login.moduly().contains(kPravoSpravce));
        try {
            if (dm_->TableNast_Prgm) {
                nastaveniTabulky() = nactiNastaveniTabulky(*dm_->TableNast_Prgm);
                nastPrNacten_ = true;
            }
        } catch (const StorageError& e) {
            p.error(e.message());
        }
        if (nastaveniTabulky().maTitle && !nastaveniTabulky().TITLE.trimmed().isEmpty())
            menu_->setWindowTitle(nastaveniTabulky().TITLE);
        priponaZnakovehoTisku().urci(n.ZnTisk);
    }
    obnovStav();
    return true;
}

void Aplikace::propojPrikazy() {
    TFormMenu* m = menu_.get();
    m->nastavObsluhu(prikaz::Zasuvka, [this] {
        if (ZasuvkaOtevri()) return;
        // Without a drawer the command says so the first time; then it only beeps.
        if (zasuvkaHlasena_) {
            Platform::current().beep();
            return;
        }
        zasuvkaHlasena_ = true;
        Platform::current().information(
            QStringLiteral("Pokladní zásuvka není připojena nebo není nastavena. Zařízení "
                           "zásuvky se zadává v konfiguraci počítače (oddíl [Zasuvka])."));
    });
    m->nastavObsluhu(prikaz::Konec, [m] { m->close(); });
    m->nastavObsluhu(prikaz::PrvniCislaUctu, [this, m] {
        TFormulCisUctu f(*dm_, m);
        Platform::current().execModal(f);
    });
    TCiselniky& ciselniky =
        PropojCiselniky(*m, *dm_, [m](const QString& id, std::function<void()> obsluha) {
            m->nastavObsluhu(id, std::move(obsluha));
        });
    // The partners' dealer is chosen from the employees, by surname.
    ciselniky.setVyberZamestnance([this] {
        if (dm_->TableZamest && dm_->TableZamest->active())
            dm_->TableZamest->setIndexName(QString());
        return TCiselniky::vyber(*zamestnanci_, QString(), QStringLiteral("PRIJMENI"));
    });
    // The product check of the product register, a form made for each use.
    ciselniky.setKontrolaVyrobku([this, m] {
        TFormulVyrKontrola f(*db_, m);
        f.Spust();
    });
    // The code-list choosers of the stock documents' entry forms.
    auto vybery = [this](TCiselniky* c) -> TFormulSkladVstup::Vybery {
        return {[c](const QString& t) { return TCiselniky::vyber(c->druhUctu(), t); },
                [this](const QString& t) {
                    return TCiselniky::vyber(*zamestnanci_, t, QStringLiteral("PRIJMENI"));
                },
                [c](const QString& t) { return TCiselniky::vyber(c->sklad(), t); },
                {},
                {}};
    };
    // The receipt register, made when first opened and kept for the run.
    auto prijemky = std::make_shared<std::unique_ptr<TFormulIPrijGrid>>();
    m->nastavObsluhu(prikaz::Prijemka, [this, m, prijemky, vybery, c = &ciselniky] {
        if (!*prijemky) {
            *prijemky = std::make_unique<TFormulIPrijGrid>(
                *dm_, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); }, m);
            (*prijemky)->setVybery(vybery(c));
        }
        (*prijemky)->showRegister();
    });
    // The issue and transfer registers, one per mode, each made when first opened and kept.
    for (const bool prevod : {false, true}) {
        auto registr = std::make_shared<std::unique_ptr<TFormulIVydGrid>>();
        m->nastavObsluhu(prevod ? prikaz::Prevodka : prikaz::Vydejka, [this, m, registr, prevod,
                                                                       vybery, c = &ciselniky] {
            if (!*registr) {
                *registr = std::make_unique<TFormulIVydGrid>(
                    *dm_, prevod, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); }, m);
                (*registr)->setVybery(vybery(c));
            }
            (*registr)->showRegister();
        });
    }
    // The partner list with the typed text (TableFir current when a partner was chosen).
    auto vyberFirmy = [](TCiselniky* c) {
        return [c](const QString& t) { return TCiselniky::vyber(c->firmy(), t); };
    };
    // The purchase registers: goods received and purchase orders, each made when first opened
    // and kept; their entry forms choose suppliers and currencies too.
    auto vyberyNakupu = [vybery, vyberFirmy](TCiselniky* c) {
        TFormulSkladVstup::Vybery v = vybery(c);
        v.firma = vyberFirmy(c);
        v.mena = [c](const QString& t) {
            if (!TCiselniky::vyber(c->zeme(), t, QStringLiteral("KOD_Meny"))) return QString();
            Table* z = c->dataCis().TableZeme;
            return z ? z->field(QStringLiteral("KOD_Meny")).asString().trimmed() : QString();
        };
        return v;
    };
    auto dodavky = std::make_shared<std::unique_ptr<TFormulDLPGrid>>();
    m->nastavObsluhu(prikaz::PrijemOdDodavatele,
                     [this, m, dodavky, vyberyNakupu, vyberFirmy, c = &ciselniky] {
                         if (!*dodavky) {
                             *dodavky = std::make_unique<TFormulDLPGrid>(
                                 *dm_, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); }, m);
                             (*dodavky)->setVybery(vyberyNakupu(c));
                             (*dodavky)->setVyberFirmy(vyberFirmy(c));
                         }
                         (*dodavky)->showRegister();
                     });
    auto objednavky = std::make_shared<std::unique_ptr<TFormulObjVGrid>>();
    m->nastavObsluhu(prikaz::ObjVydane, [this, m, objednavky, vyberyNakupu, c = &ciselniky] {
        if (!*objednavky) {
            *objednavky = std::make_unique<TFormulObjVGrid>(
                *dm_, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); }, m);
            (*objednavky)->setVybery(vyberyNakupu(c));
        }
        (*objednavky)->showRegister();
    });
    // The delivery notes and the issued invoices, each register made when first opened and
    // kept. Their entry forms are the families' own, handed to the registers by their openers.
    // A sales register's entry form: the family's own form opened on the register's current
    // document (a new one the register has just made), with the code lists' choosers and the
    // partner list for its customer.
    using Vstup = std::unique_ptr<VstupDokladu> (*)(TDataCis&, VyberVyrobku&, QWidget*);
    auto vstupProdeje = [this, vybery, vyberFirmy](TCiselniky* c, Vstup vytvor) {
        return [this, vybery, vyberFirmy, c, vytvor](TFormulSkladGrid& g,
                                                     TFormulSkladVstup::Stranka s) {
            std::unique_ptr<VstupDokladu> v = vytvor(*dm_, c->volbaVyrobku(), &g);
            v->formular().setVybery(vybery(c));
            v->formular().setVyberOdberatele(vyberFirmy(c));
            v->Otevri(int(sklad::cisloPole(g.table(), QStringLiteral("Cis_Uctu"))), s);
        };
    };
    auto dodaciListy = std::make_shared<std::unique_ptr<TFormulDLGrid>>();
    m->nastavObsluhu(prikaz::DodaciList,
                     [this, m, dodaciListy, vybery, vstupProdeje, c = &ciselniky] {
                         if (!*dodaciListy) {
                             *dodaciListy = std::make_unique<TFormulDLGrid>(
                                 *dm_, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); },
                                 vstupProdeje(c, &VstupDodacihoListu), m);
                             (*dodaciListy)->setVybery(vybery(c));
                         }
                         (*dodaciListy)->showRegister();
                     });
    auto faktury = std::make_shared<std::unique_ptr<TFormulFaVGrid>>();
    m->nastavObsluhu(prikaz::FakturaVydana,
                     [this, m, faktury, vybery, vstupProdeje, c = &ciselniky] {
                         // Invoices are edited apart from the stock they were made from: the user
                         // says so first.
                         if (!Platform::current().askYesNo(TFormulFaVGrid::kOtazkaMenu)) return;
                         if (!*faktury) {
                             *faktury = std::make_unique<TFormulFaVGrid>(
                                 *dm_, c->volbaVyrobku(), [] { return PrihlasenyUzivatel(); },
                                 vstupProdeje(c, &VstupFakturyVydane), m);
                             (*faktury)->setVybery(vybery(c));
                         }
                         (*faktury)->showRegister();
                     });
    // The whole movement ledger in its browser; corrections allowed last until it closes.
    m->nastavObsluhu(prikaz::SkladovePolozky, [this, m] {
        Table pohyby(dm_->database(), QStringLiteral("Sklady\\SklPol"));
        TFormulSklPol f(pohyby, m);
        f.showRegister();
    });
    // The bank statements, a form made for each use over a header cursor of its own.
    m->nastavObsluhu(prikaz::Banka, [this, m] {
        Table hlavicky(dm_->database(), banka::kHlavickyVypisu);
        TFrmBanka_Hlav f(hlavicky, m);
        f.showRegister();
    });
    m->nastavObsluhu(prikaz::KontrolaDatabazi, [this] {
        Platform& p = Platform::current();
        if (!p.askYesNo(QStringLiteral("Chcete zkontrolovat všechny databáze ?"))) return;
        p.pushBusyCursor();
        const KontrolaDatabazi k = ZkontrolujDatabaze(*db_, *zamek_);
        p.popBusyCursor();
        if (k.pouzivana) {
            p.information(vetaDatabazePouzivana());
            return;
        }
        for (const QString& a : k.chybneAdresare)
            p.warning(vetaChybyVAdresari(a), caption::Varovani);
        p.information(k.bezChyb()
                          ? QStringLiteral("Databáze jsou v pořádku.")
                          : QStringLiteral("Nalezené chyby jsou uloženy v souboru ") + k.soubor);
    });
    // The period's sums printed through the preview; a blank date leaves its end of the period
    // open.
    m->nastavObsluhu(prikaz::Statistiky, [this, m] {
        Platform& p = Platform::current();
        TFormulVyrFiltrTiskS obdobi(m);
        if (p.execModal(obdobi) != QDialog::Accepted) return;
        const QDate od = obdobi.od().value_or(QDate(1900, 1, 1));
        const QDate doDne = obdobi.doDne().value_or(QDate(2100, 12, 31));
        try {
            const Statistiky s = [&] {
                BusyCursor cekej;
                return SpoctiStatistiky(*db_, od, doDne);
            }();
            TiskStatistik tisk(*db_, s);
            if (!tisk.chyba().isEmpty()) {
                p.error(tisk.chyba());
                return;
            }
            NahledSestavy(tisk.sestava());
        } catch (const StorageError& e) {
            p.error(e.message());
        }
    });
    m->nastavObsluhu(prikaz::NulovaniPromennych, [this] {
        Platform& p = Platform::current();
        QString heslo;
        // Any other answer ends the command without a word.
        if (!p.inputQuery(TitulekHeslaNulovani(), QString(), heslo, true) ||
            heslo != QString::fromUtf16(kHesloNulovani))
            return;
        p.pushBusyCursor();
        const VysledekNulovani v =
            Nuluj(*db_, *zamek_, PrihlasenyUzivatel(), sklad::NastaveniPohybuBehu(),
                  [&p](const QString& otazka) {
                      p.popBusyCursor();
                      const bool znovu = p.askOkCancel(otazka, QStringLiteral("Chyba nulování"));
                      p.pushBusyCursor();
                      return znovu;
                  });
        p.popBusyCursor();
        if (v.zprava().isEmpty()) return;
        if (v.stav == VysledekNulovani::Stav::Provedeno)
            p.information(v.zprava());
        else
            p.error(v.zprava());
    });
    m->nastavObsluhu(prikaz::CiselneRady, [this, m] {
        TFormulCis_Rada f(*dm_, m);
        f.showRegister();
    });
    m->nastavObsluhu(prikaz::Zamestnanci, [this] { zamestnanci_->showRegister(); });
    m->nastavObsluhu(prikaz::Nastaveni, [this] { Platform::current().execModal(*nastaveni_); });
    m->nastavObsluhu(prikaz::NastaveniFirmy, [this] {
        udajeFirmy_->nacti();
        Platform::current().execModal(*udajeFirmy_);
    });
    m->nastavObsluhu(prikaz::OAplikaci, [m] {
        TAboutBox about(m);
        Platform::current().execModal(about);
    });
    m->nastavObsluhu(prikaz::ZmenitHeslo, [this, m] {
        TFormulZmenaHesla f(*dm_, m);
        Platform::current().execModal(f);
    });
    // Every command may have changed who works, for whom, or the catalogue.
    m->nastavPoPrikazu([this] { obnovStav(); });
}

} // namespace brix
