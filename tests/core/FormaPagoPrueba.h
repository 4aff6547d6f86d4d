/*
 * Sets up the ground for the payment dialog's tests: a seeded database, a signed-in station, and
 * recorders for prints and the cash drawer. A test calls Abrir, which puts the inputs into the
 * modModulo globals and shows the dialog, drives it with Teclear and Salir, and accepts it.
 * Aplicar then writes the dialog's data in one transaction and concludes after the commit. Cortes,
 * Nota, Cajon and the recorded prints show what was left behind.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/CajonDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

// The print engine's stand-in: records each print asked for.
class ImpresionAnotada : public ImpresionDocumento
{
public:
    // Joins the six arguments in call order into one text, so a test compares a whole print at
    // once, e.g. credito|NC1|cliente|documento|0|Finanzas.
    void Impresion(const QString& formulario, const QString& folio, const QString& persona,
                   const QString& tablaDocumento, const QString& noArticulosNota,
                   const QString& ventanaActiva) override
    {
        impresiones << QStringList{formulario,     folio,           persona,
                                   tablaDocumento, noArticulosNota, ventanaActiva}
                           .join(u'|');
    }

    QStringList impresiones;
};

// The user the fixture signs in with; under it the exchange rate box can be edited, as
// AceptarDeInmediato checks.
inline clsPermisosUsuario Configurador()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Configuraciones = 1;
    return usuario;
}

class FormaPagoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Period 7 is box 1's open one, 8 is box 2's and 6 is box 1's closed one, so a write to
        // the wrong box or to a closed period shows up. Optional settings such as DatosCheque are
        // removed and not put back; a test that needs one adds it with Dato.
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato IN ('Dolar', 'ValorPuntos', 'DecMoneda', "
                 "'ImpresoraCajon', 'DatosCheque', 'CreditoConHuella', "
                 "'CreditoEnMostrador', 'VMBotonesVisible')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('Dolar', '17.5'), "
                 "('ValorPuntos', '100'), ('DecMoneda', '2'), ('ImpresoraCajon', 'LPT1')"_s,
                 u"DELETE FROM cortecaja"_s, u"DELETE FROM cheque"_s, u"DELETE FROM documento"_s,
                 u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado, TipoCambio, "
                 "GastosEnCaja, IdCobroInicial) VALUES (7, 1, 0, 16, 100, 40), "
                 "(8, 2, 0, 16, 0, 41), (6, 1, 1, 15, 0, 1)"_s});
        CargarDatos();
        // Confirms that the seeded rows reached the globals, since the tests expect amounts with
        // two decimals.
        ASSERT_EQ(modModulo::DecMoneda, 2);
        modModulo::Estacion.CajaEstacion = u"1"_s;
        modModulo::Estacion.CodigoCajon = 1;
        ASSERT_TRUE(cajon.Preparar());
        Servicio<ImpresionDocumento>::Instalar(&impresion);
    }

    // The recorder is a member and dies with the fixture, so the service has to let go of it
    // first.
    void TearDown() override { Servicio<ImpresionDocumento>::Instalar(nullptr); }

    // Deletes before inserting so that the key keeps one row, then reloads, as the changed row
    // alone would not update the globals.
    void Dato(const QString& clave, const QString& valor)
    {
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato='%1'"_s.arg(clave),
                 u"INSERT INTO dato (Dato, Valor) VALUES ('%1', '%2')"_s.arg(clave, valor)});
        CargarDatos();
    }

    // The caller owns the dialog. It is shown rather than executed, so the test runs on while it
    // is open, and it must be active because the auto-fill and the checks follow the focus.
    std::unique_ptr<FrmFormaPago> Abrir(int modo, double debido, double puntos = 0)
    {
        modModulo::EstadoDialogo = modo;
        modModulo::ValorDialogo = debido;
        modModulo::ValorDialogo2 = puntos;
        modModulo::ParametroDialogo2 = u"V-7"_s;
        modModulo::ParametroDialogo3 = u"credito"_s;
        modModulo::ParametroDialogo4 = u"C01"_s;
        auto dialogo = std::make_unique<FrmFormaPago>();
        dialogo->show();
        QApplication::setActiveWindow(dialogo.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
        return dialogo;
    }

    // Into box `i` as the Tab key brings the user there (its text selected), then typed.
    static void Teclear(FrmFormaPago& f, int i, const QString& texto)
    {
        f.Campo(i)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.Campo(i), texto);
    }

    // Moves the focus to the button without pressing it: leaving the last box is what formats its
    // text and updates the total.
    static void Salir(FrmFormaPago& f) { f.Cancelar()->setFocus(Qt::TabFocusReason); }

    static QStringList Textos(FrmFormaPago& f)
    {
        QStringList textos;
        for (int i = 0; i < 11; ++i)
            textos << f.Campo(i)->text();
        return textos;
    }

    QByteArray Cajon() const { return cajon.Enviado(); }

    // The caller's side: its unit of work, then the conclusion after the commit.
    bool Aplicar(const DatosFormaPago& datos, const QString& folio = QString(),
                 ResultadoFormaPago* resultado = nullptr)
    {
        ResultadoFormaPago propio;
        ResultadoFormaPago& r = resultado ? *resultado : propio;
        Conexion& estacion = *modModulo::Conexion;
        // A failed unit returns before ConcluirFormaPago, so a tender that was rolled back neither
        // opens the drawer nor prints.
        if (!EjecutarEnTransaccion(estacion,
                                   [&] { return AplicarFormaPago(estacion, datos, folio, &r); }))
            return false;
        ConcluirFormaPago(datos, r);
        return true;
    }

    std::vector<std::string> Cortes()
    {
        return Filas(c,
                     u"SELECT Id, NumeroCaja, CorteRealizado, TipoCambio, GastosEnCaja, "
                     "ActualEnCaja, IdCobroInicial FROM cortecaja ORDER BY Id"_s);
    }

    // Adds the note NC1 and registers a search window that picks it. The number is captured by
    // value because the handler runs after this method has returned.
    QString NotaCredito(double saldo, const QString& observaciones = QString())
    {
        Sembrar(c,
                {u"INSERT INTO documento (Nombre_Documento, Folio_Documento, "
                 "Saldo_Documento, Abonado_Documento, Observaciones_Documento) "
                 "VALUES ('credito', 'NC1', %1, 0, '%2')"_s.arg(saldo)
                     .arg(observaciones)});
        // Read right after the insert and on the same connection, before another insert can change
        // the last id.
        const QString numero = QString::number(c.UltimoId());
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [numero] {
            EXPECT_EQ(modModulo::EstadoDialogo, 45);
            EXPECT_EQ(modModulo::ParametroDialogo1, u"credito"_s);
            modModulo::ParametroDialogo1 = numero;
            modModulo::ParametroDialogo3 = u"documento"_s;
        });
        return numero;
    }

    // Reads the table unfiltered: SetUp emptied it, so one call to NotaCredito gives one row, such
    // as "30 | 50 | V-7, " for balance, paid and observations.
    std::vector<std::string> Nota()
    {
        return Filas(c,
                     u"SELECT Saldo_Documento, Abonado_Documento, Observaciones_Documento "
                     "FROM documento"_s);
    }

    // The order matters: members are built from the top down and destroyed in reverse, and both c
    // and sesion need bd.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Configurador()};
    CajonDePrueba cajon;
    ImpresionAnotada impresion;
};

// What Cajon() gives once the drawer has been opened; the tests compare with an empty text when it
// must stay shut.
inline const QByteArray patada = "1b700064640d0a";
