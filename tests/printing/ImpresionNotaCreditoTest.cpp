// The tender dialog applying part of a credit note prints what is left of it through the
// graphic engine, on the print toolbars of the dialog's mode, once the caller committed.
#include <memory>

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
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/LienzoGrabado.h"
#include "printing/ImpresionGrafica.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// A recording canvas that leaves its calls to the test when the job lets it go.
class LienzoQueEntrega : public LienzoGrabado
{
public:
    // Keeps a reference, so the list must outlive every canvas made for it.
    explicit LienzoQueEntrega(QList<QList<Llamada>>& destino)
        : m_destino(destino)
    { }
    // Appends one entry for each canvas, so two jobs can be told apart by the size of the outer
    // list.
    ~LienzoQueEntrega() override { m_destino << Llamadas(); }

private:
    QList<QList<Llamada>>& m_destino;
};

// Fixture that drives the real FrmFormaPago on a credit note of 80, with ImpresionGrafica
// installed as the printing service. Pagar fills in the dialog and returns its data; the tests
// then apply that data inside a transaction and look at which jobs reached `impresos`, and when.
class ImpresionNotaCreditoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato IN ('DecMoneda', 'ImpresoraCajon')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('DecMoneda', '2')"_s,
                 u"DELETE FROM documento"_s, u"DELETE FROM impresion"_s,
                 u"INSERT INTO documento (Nombre_Documento, Folio_Documento, No_cliente, "
                 "NombreCliente, Total_Documento, Saldo_Documento, Abonado_Documento) "
                 "VALUES ('credito', 'NC1', 'C1', 'ANA', 80, 80, 0)"_s});
        // Has to be read before the format rows are inserted below, since those inserts would move
        // the last id away from the note.
        numero = QString::number(c.UltimoId());
        CargarDatos();
        // The main window's toolbars say "Nota A", the finance window's "Nota B".
        principal.estilo = 2;
        finanzas.estilo = 3;
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &principal);
        BarrasImpresion::Instalar(BarrasImpresion::VentanaFinanzas, &finanzas);
        // The two formats differ in their first literal alone, A or B, so the printed text shows
        // which toolbar's style was used. The other rows print the folio, the articles and the
        // balance.
        for (const auto& [forma, estilo] : {std::pair{2, u"A"_s}, std::pair{3, u"B"_s}})
            Sembrar(c,
                    {u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, "
                     "Campo, Columna, Fila) VALUES ('credito', %1, 'Encabezado', 'Valor', 1, "
                     "'%2', 0, 0), ('credito', %1, 'Encabezado', 'Campo', 1, 'Folio', 0, 1), "
                     "('credito', %1, 'Encabezado', 'Campo', 1, 'Articulos', 0, 2), "
                     "('credito', %1, 'Pie', 'Campo', 1, 'Saldo', 0, 3)"_s.arg(forma)
                         .arg(estilo)});
        Servicio<ImpresionDocumento>::Instalar(&impresion);
        const QString clave = numero;
        // Answers in place of the search window by leaving the note's id and its table in the
        // dialog globals. It captures a copy of the id rather than the fixture, so the callback
        // does not depend on the fixture's life.
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [clave] {
            modModulo::ParametroDialogo1 = clave;
            modModulo::ParametroDialogo3 = u"documento"_s;
        });
    }

    void TearDown() override
    {
        Servicio<ImpresionDocumento>::Instalar(nullptr);
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        BarrasImpresion::Instalar(BarrasImpresion::VentanaFinanzas, nullptr);
    }

    // The dialog of `modo` for 50 owed, paid with 30 of the note and 20 in cash.
    DatosFormaPago Pagar(int modo)
    {
        // The dialog takes its input from these globals, so they are set before it is built.
        // EstadoDialogo carries the mode in and the outcome back: 1 once accepted.
        modModulo::EstadoDialogo = modo;
        modModulo::ValorDialogo = 50;
        modModulo::ValorDialogo2 = 0;
        modModulo::ParametroDialogo2 = u"V-7"_s;
        modModulo::ParametroDialogo3 = u"credito"_s;
        modModulo::ParametroDialogo4 = u"C01"_s;
        FrmFormaPago f;
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.Credito(), Qt::LeftButton);
        // Field 1 takes the note's 30 and field 0 the 20 in cash, which cover the 50. Typing the
        // keys runs the fields' own handlers, as setting the text directly might not.
        for (const auto& [i, texto] : {std::pair{1, u"30"_s}, std::pair{0, u"20"_s}}) {
            f.Campo(i)->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(f.Campo(i), texto);
        }
        // Moves the focus out of the last amount first, so that whatever the field does on leaving
        // is done before the dialog is accepted.
        f.Cancelar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Aceptar(), Qt::Key_Space);
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        return f.Datos();
    }

    // The texts of each job printed, one line each.
    QStringList Trabajos() const
    {
        QStringList trabajos;
        for (const auto& llamadas : impresos) {
            QStringList textos;
            for (const LienzoGrabado::Llamada& llamada : llamadas)
                if (llamada.operacion == u"Texto"_s)
                    textos << llamada.texto;
            // A job becomes one string, for example "A|NC1|0|50.00".
            trabajos << textos.join(u'|');
        }
        return trabajos;
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba principal;
    BarrasDePrueba finanzas;
    QString numero;
    // Declared before `impresion`, whose canvases write here, so it is destroyed after it.
    QList<QList<LienzoGrabado::Llamada>> impresos;
    ImpresionGrafica impresion{[this](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return std::make_unique<LienzoQueEntrega>(impresos);
    }};
};

TEST_F(ImpresionNotaCreditoTest, LaNotaSeImprimeConLoQueLeQuedaTrasElCommit)
{
    // Mode 42 prints with the main window's toolbars and 33 with the finance window's. The balance
    // is 80 - 30 = 50.00; the cash does not touch the note.
    for (const auto& [modo, esperado] :
         {std::pair{42, u"A|NC1|0|50.00"_s}, std::pair{33, u"B|NC1|0|50.00"_s}}) {
        SCOPED_TRACE(modo);
        // The first round leaves the note at 50, so each mode starts again from an untouched 80.
        Sembrar(c,
                {u"UPDATE documento SET Saldo_Documento=80, Abonado_Documento=0, "
                 "Observaciones_Documento=''"_s});
        impresos.clear();
        DialogosGuionados guion;
        const DatosFormaPago datos = Pagar(modo);
        // Accepting the dialog prints nothing by itself; it just yields the data to apply.
        EXPECT_TRUE(impresos.isEmpty());
        Conexion& estacion = *modModulo::Conexion;
        ResultadoFormaPago resultado;
        ASSERT_TRUE(EjecutarEnTransaccion(estacion, [&] {
            const bool hecho = AplicarFormaPago(estacion, datos, QString(), &resultado);
            // Nothing prints while the caller's work is open.
            EXPECT_TRUE(impresos.isEmpty());
            return hecho;
        }));
        // The step that prints. It comes after the commit and works from what AplicarFormaPago
        // left in `resultado`.
        ConcluirFormaPago(datos, resultado);
        EXPECT_EQ(Trabajos(), QStringList{esperado});
    }
}

TEST_F(ImpresionNotaCreditoTest, UnaUnidadFallidaNoImprimeNada)
{
    DialogosGuionados guion;
    const DatosFormaPago datos = Pagar(42);
    Conexion& estacion = *modModulo::Conexion;
    ResultadoFormaPago resultado;
    // The caller's own work fails after the tender applied.
    const bool hecho = bool(EjecutarEnTransaccion(estacion, [&] {
        AplicarFormaPago(estacion, datos, QString(), &resultado);
        // Returning false makes the whole unit fail, although the tender itself has been applied.
        return false;
    }));
    ASSERT_FALSE(hecho);
    EXPECT_TRUE(impresos.isEmpty());
    // The balance is 80 again and not 50: the 30 taken from the note was undone with the rest.
    EXPECT_EQ(Filas(c, u"SELECT Saldo_Documento FROM documento"_s), std::vector<std::string>{"80"});
}

} // namespace
