#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/salida/FrmCambio.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The print engine's stand-in: records each print asked for.
class ImpresionAnotada : public ImpresionDocumento
{
public:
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

clsPermisosUsuario Configurador()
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
        ASSERT_EQ(modModulo::DecMoneda, 2);
        modModulo::Estacion.CajaEstacion = u"1"_s;
        modModulo::Estacion.CodigoCajon = 1;
        cajon = carpeta.filePath(u"lp0"_s);
        QFile archivo(cajon);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, cajon);
        Servicio<ImpresionDocumento>::Instalar(&impresion);
    }

    void TearDown() override { Servicio<ImpresionDocumento>::Instalar(nullptr); }

    void Dato(const QString& clave, const QString& valor)
    {
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato='%1'"_s.arg(clave),
                 u"INSERT INTO dato (Dato, Valor) VALUES ('%1', '%2')"_s.arg(clave, valor)});
        CargarDatos();
    }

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

    static void Salir(FrmFormaPago& f) { f.Cancelar()->setFocus(Qt::TabFocusReason); }

    static QStringList Textos(FrmFormaPago& f)
    {
        QStringList textos;
        for (int i = 0; i < 11; ++i)
            textos << f.Campo(i)->text();
        return textos;
    }

    QByteArray Cajon() const
    {
        QFile archivo(cajon);
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll().toHex() : QByteArray();
    }

    // The caller's side: its unit of work, then the conclusion after the commit.
    bool Aplicar(const DatosFormaPago& datos, const QString& folio = QString(),
                 ResultadoFormaPago* resultado = nullptr)
    {
        ResultadoFormaPago propio;
        ResultadoFormaPago& r = resultado ? *resultado : propio;
        Conexion& estacion = *modModulo::Conexion;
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

    QString NotaCredito(double saldo, const QString& observaciones = QString())
    {
        Sembrar(c,
                {u"INSERT INTO documento (Nombre_Documento, Folio_Documento, "
                 "Saldo_Documento, Abonado_Documento, Observaciones_Documento) "
                 "VALUES ('credito', 'NC1', %1, 0, '%2')"_s.arg(saldo)
                     .arg(observaciones)});
        const QString numero = QString::number(c.UltimoId());
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [numero] {
            EXPECT_EQ(modModulo::EstadoDialogo, 45);
            EXPECT_EQ(modModulo::ParametroDialogo1, u"credito"_s);
            modModulo::ParametroDialogo1 = numero;
            modModulo::ParametroDialogo3 = u"documento"_s;
        });
        return numero;
    }

    std::vector<std::string> Nota()
    {
        return Filas(c,
                     u"SELECT Saldo_Documento, Abonado_Documento, Observaciones_Documento "
                     "FROM documento"_s);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Configurador()};
    QTemporaryDir carpeta;
    QString cajon;
    ImpresionAnotada impresion;
};

const QByteArray patada = "1b700064640d0a";

TEST_F(FormaPagoTest, AceptarDeInmediato)
{
    DialogosGuionados guion;
    auto f = Abrir(42, 150.5);
    EXPECT_EQ(f->windowTitle(), u"Forma de Pago"_s);
    EXPECT_EQ(f->Mensaje()->text(), u"Indique la forma de Pago del Cliente :"_s);
    EXPECT_EQ(f->Puntos()->text(), u"Puntos al 100%"_s);
    EXPECT_EQ(Textos(*f),
              (QStringList{u"150.50"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"17.50"_s,
                           u"150.50"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    EXPECT_TRUE(f->Campo(0)->hasFocus());
    EXPECT_FALSE(f->Campo(7)->isEnabled());
    EXPECT_FALSE(f->Campo(5)->isReadOnly());
    EXPECT_FALSE(f->Teclado()->isVisible());
    const auto antes = Cortes();

    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ImportesPago,
              (std::array<double, 10>{150.5, 0, 0, 0, 0, 17.5, 150.5, 0, 0, 0}));
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 150.5);
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    EXPECT_EQ(modModulo::ValorDialogo3, 0);
    // Closing wrote nothing and opened nothing.
    EXPECT_EQ(Cortes(), antes);
    EXPECT_EQ(Cajon(), "");

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Cajon(), patada);
    // The rate goes into this box's open period only.
    EXPECT_EQ(
        Cortes(),
        (std::vector<std::string>{"6 | 1 | 1 | 15 | 0 | 0 | 1", "7 | 1 | 0 | 17.5 | 100 | 0 | 40",
                                  "8 | 2 | 0 | 16 | 0 | 0 | 41"}));
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FormaPagoTest, DolaresYMezclaDanElCambioComoNumeroPlano)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 150.3);
    Teclear(*f, 4, u"10"_s);
    Teclear(*f, 0, u"25"_s);
    Salir(*f);
    EXPECT_EQ(f->Campo(6)->text(), u"200.00"_s);
    EXPECT_EQ(f->Campo(10)->text(), u"0.00"_s);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ImportesPago,
              (std::array<double, 10>{25, 0, 0, 0, 10, 17.5, 200, 0, 0, 0}));
    EXPECT_EQ(modModulo::ParametroDialogo1, u"49.7"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 200);
}

TEST_F(FormaPagoTest, ElAutollenadoValeHastaLaPrimeraTecla)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 80);
    f->Campo(2)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Campo(2)->text(), u"80.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    QTest::keyClicks(f->Campo(2), u"50"_s);
    Teclear(*f, 3, u"30"_s);
    Salir(*f);
    EXPECT_EQ(f->Campo(2)->text(), u"50.00"_s);
    EXPECT_EQ(f->Campo(3)->text(), u"30.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    EXPECT_EQ(f->Campo(6)->text(), u"80.00"_s);
}

TEST_F(FormaPagoTest, DescuentoYPuntosSeRecortan)
{
    DialogosGuionados guion;
    {
        auto f = Abrir(33, 100);
        Teclear(*f, 8, u"500"_s);
        EXPECT_EQ(f->Campo(8)->text(), u"100.00"_s);
        EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
        Salir(*f);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(modModulo::ValorDialogo3, 100);
        EXPECT_EQ(modModulo::ImportesPago[8], 100);
    }
    {
        auto f = Abrir(33, 100, 30);
        EXPECT_EQ(f->Campo(7)->text(), u"30.00"_s);
        QTest::mouseClick(f->Usar(), Qt::LeftButton);
        EXPECT_TRUE(f->Campo(7)->isEnabled());
        EXPECT_FALSE(f->Campo(8)->isEnabled());
        // The points stay in the voucher and the cash takes only the rest, never the whole
        // amount again: accepting now counts 100, not 130.
        EXPECT_EQ(f->Campo(1)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(0)->text(), u"70.00"_s);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        Teclear(*f, 7, u"50"_s);
        EXPECT_EQ(f->Campo(7)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(1)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(0)->text(), u"70.00"_s);
        Salir(*f);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        ASSERT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ValorDialogo2, 30);
        EXPECT_EQ(modModulo::ImportesPago[1], 30);
        EXPECT_EQ(modModulo::ImportesPago[7], 30);
        EXPECT_EQ(modModulo::ImportesPago[6], 100);
    }
}

TEST_F(FormaPagoTest, CampoVacioEsCeroYLoQueNoEsNumeroSeRechaza)
{
    struct Caso
    {
        QString texto;
        bool rechazado;
        QString queda;
    };
    const Caso casos[] = {
        {QString(), false, u"0.00"_s},   {u"abc"_s, true, u"abc"_s},
        {u"-5"_s, true, u"-5"_s},        {u"1,500"_s, false, u"1,500.00"_s},
        {u"$12.5"_s, false, u"12.50"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        DialogosGuionados guion;
        auto f = Abrir(33, 150.5);
        f->Campo(0)->setFocus(Qt::TabFocusReason);
        f->Campo(0)->clear();
        QTest::keyClicks(f->Campo(0), caso.texto);
        if (caso.rechazado)
            guion.Responder(Respuesta::Aceptar);
        // A click on accept made from the wrong entry does nothing.
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->Campo(0)->text(), caso.queda);
        EXPECT_EQ(f->isVisible(), caso.rechazado);
        if (caso.rechazado) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, u"Este campo debe ser numérico"_s);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
            EXPECT_TRUE(f->Campo(0)->hasFocus());
            EXPECT_FALSE(modModulo::OmitirComando);
            EXPECT_EQ(modModulo::EstadoDialogo, 33);
        } else {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_EQ(modModulo::EstadoDialogo, 1);
        }
    }
}

TEST_F(FormaPagoTest, NotaDeCreditoSeCargaSoloTrasElCommit)
{
    DialogosGuionados guion;
    NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    EXPECT_EQ(f->Campo(1)->text(), u"80.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 33);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ImportesPago[1], 50);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 50);
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"30 | 50 | V-7, "}));
    EXPECT_TRUE(impresion.impresiones.isEmpty());
    EXPECT_EQ(Cajon(), patada);
}

TEST_F(FormaPagoTest, ValeMenorCargaLoEscritoYReimprimeTrasElCommit)
{
    DialogosGuionados guion;
    NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    Teclear(*f, 1, u"30"_s);
    Teclear(*f, 0, u"20"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 50);
    EXPECT_TRUE(impresion.impresiones.isEmpty());

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"50 | 30 | V-7, "}));
    EXPECT_EQ(impresion.impresiones, QStringList{u"credito|NC1|cliente|documento|0|Finanzas"_s});
}

TEST_F(FormaPagoTest, NotaYaAplicadaLoDice)
{
    DialogosGuionados guion{Respuesta::Aceptar};
    NotaCredito(0, u"V-1, V-2, "_s);
    auto f = Abrir(42, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"Esta nota de crédito ya fue aplicada en los Folios: V-1, V-2, "_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
    EXPECT_EQ(f->Campo(1)->text(), u"0.00"_s);
}

TEST_F(FormaPagoTest, NotaUsadaEntretantoPorOtraCajaHaceFallarLaUnidad)
{
    DialogosGuionados guion;
    const QString numero = NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    const auto cortes = Cortes();

    auto otra = bd.NuevaConexion();
    ASSERT_TRUE(otra->Ejecutar(u"UPDATE documento SET Saldo_Documento=10, "
                               "Abonado_Documento=70 WHERE No_Documento=?"_s,
                               {numero}));
    ResultadoFormaPago resultado;
    EXPECT_FALSE(Aplicar(f->Datos(), QString(), &resultado));
    EXPECT_FALSE(resultado.error.isEmpty());
    EXPECT_EQ(Nota(), (std::vector<std::string>{"10 | 70 | "}));
    EXPECT_EQ(Cortes(), cortes);
    EXPECT_EQ(Cajon(), "");
}

TEST_F(FormaPagoTest, PagoDeCajaEnModos34Y423)
{
    struct Caso
    {
        int modo;
        Respuesta respuesta;
        QString idCorte;
        const char* gastos;
        QString cambio;
    };
    const Caso casos[] = {
        {34, Respuesta::Si, u"7"_s, "220", u"0"_s},
        {34, Respuesta::No, u"0"_s, "100", u"20"_s},
        {423, Respuesta::Si, u"7"_s, "220", u"0"_s},
        {423, Respuesta::No, u"0"_s, "100", u"20"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modo);
        SCOPED_TRACE(caso.respuesta == Respuesta::Si ? "Si" : "No");
        Sembrar(c, {u"UPDATE cortecaja SET GastosEnCaja=100 WHERE Id=7"_s});
        DialogosGuionados guion{caso.respuesta};
        auto f = Abrir(caso.modo, 100);
        EXPECT_FALSE(f->Credito()->isEnabled());
        Teclear(*f, 0, u"120"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"¿Realizarás el pago de la Caja?"_s);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(modModulo::ValorDialogo, 120);
        EXPECT_EQ(modModulo::ParametroDialogo1, caso.cambio);
        EXPECT_EQ(modModulo::ParametroDialogo2, u"0"_s);
        // Nothing is charged before the caller's unit of work.
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
                  (std::vector<std::string>{"100"}));

        ASSERT_TRUE(Aplicar(f->Datos()));
        EXPECT_EQ(modModulo::ParametroDialogo2, caso.idCorte);
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
                  (std::vector<std::string>{caso.gastos}));
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id IN (6, 8)"_s),
                  (std::vector<std::string>{"0", "0"}));
    }
}

TEST_F(FormaPagoTest, UnPeriodoCerradoEntretantoNoSeCarga)
{
    DialogosGuionados guion{Respuesta::Si};
    auto f = Abrir(34, 100);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=7"_s});
    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(modModulo::ParametroDialogo2, u"0"_s);
    EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
              (std::vector<std::string>{"100"}));
}

TEST_F(FormaPagoTest, Modo35SoloAbreElPeriodoEnSuPropiaUnidad)
{
    DialogosGuionados guion;
    Sembrar(c, {u"DELETE FROM cortecaja WHERE Id=7"_s});
    modModulo::EstadoDialogo = 35;
    modModulo::ValorDialogo = 0;
    modModulo::ParametroDialogo1 = u"¿Con cuánto inicia la Caja?"_s;
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<FrmFormaPago*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        visto = true;
        EXPECT_EQ(f->windowTitle(), u"En Caja:"_s);
        EXPECT_EQ(f->Mensaje()->text(), u"¿Con cuánto inicia la Caja?"_s);
        EXPECT_FALSE(f->Credito()->isEnabled());
        Teclear(*f, 0, u"500"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    });
    EXPECT_TRUE(FrmFormaPago::PedirYAplicar());
    EXPECT_TRUE(visto);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"¿Con cuánto inicia la Caja?"_s);
    EXPECT_EQ(modModulo::ImportesPago[0], 500);
    // Copied from the first open period of any box (8, box 2).
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, IdCobroInicial, TipoCambio, "
                    "ActualEnCaja FROM cortecaja WHERE Id NOT IN (6, 8)"_s),
              (std::vector<std::string>{"1 | 0 | 41 | 16 | 500"}));
    EXPECT_EQ(Cajon(), patada);
}

// Mode 35 as a station of box 1 collects it, for `enCaja` in the box.
DatosFormaPago AbrirCaja1(double enCaja)
{
    DatosFormaPago datos;
    datos.modo = 35;
    datos.cajaEstacion = u"1"_s;
    datos.importes[6] = enCaja;
    datos.tipoCambio = 17.5;
    return datos;
}

TEST_F(FormaPagoTest, Modo35AbiertoEntretantoPorOtraEstacionSeUsa)
{
    Sembrar(c, {u"DELETE FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s});
    const std::unique_ptr<Conexion> una = bd.NuevaConexion();
    const std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    std::thread segunda;
    std::atomic<bool> otraBien{false};
    // The first station has written its period and not yet committed when the second one,
    // of the same box, opens its own.
    const ResultadoTransaccion primera = EjecutarEnTransaccion(*una, [&] {
        if (!AplicarFormaPago(*una, AbrirCaja1(500), QString()))
            return false;
        if (!segunda.joinable()) {
            segunda = std::thread([&] {
                otraBien = bool(EjecutarEnTransaccion(
                    *otra, [&] { return AplicarFormaPago(*otra, AbrirCaja1(300), QString()); }));
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return true;
    });
    segunda.join();
    EXPECT_TRUE(primera);
    EXPECT_TRUE(otraBien);
    EXPECT_EQ(Filas(c,
                    u"SELECT ActualEnCaja FROM cortecaja WHERE NumeroCaja=1 "
                    "AND CorteRealizado=0"_s),
              (std::vector<std::string>{"500"}));
}

TEST_F(FormaPagoTest, Modo35DeOchoEstacionesALaVezAbreUnSoloPeriodo)
{
    Sembrar(c, {u"DELETE FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s});
    constexpr int estaciones = 8;
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    std::atomic<int> listas{0};
    std::atomic<int> bien{0};
    std::vector<std::thread> hilos;
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexion& suya = *conexiones[e];
            // All of them start together.
            ++listas;
            while (listas < estaciones)
                std::this_thread::yield();
            if (EjecutarEnTransaccion(
                    suya, [&] { return AplicarFormaPago(suya, AbrirCaja1(100 + e), QString()); }))
                ++bien;
        });
    for (std::thread& hilo : hilos)
        hilo.join();
    EXPECT_EQ(bien, estaciones);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s),
              (std::vector<std::string>{"1"}));
    // Another box's period is no business of theirs.
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja WHERE NumeroCaja=2"_s),
              (std::vector<std::string>{"8 | 0"}));
}

TEST_F(FormaPagoTest, CancelarNoCargaNiAbreElCajon)
{
    DialogosGuionados guion;
    NotaCredito(80);
    const auto cortes = Cortes();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        auto f = Abrir(33, 50);
        QTest::mouseClick(f->Credito(), Qt::LeftButton);
        if (escape)
            QTest::keyClick(f->Campo(0), Qt::Key_Escape);
        else
            QTest::mouseClick(f->Cancelar(), Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    }
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));
    EXPECT_EQ(Cortes(), cortes);
    EXPECT_EQ(Cajon(), "");
}

TEST_F(FormaPagoTest, UnaUnidadDelLlamadorQueFallaNoDejaNada)
{
    DialogosGuionados guion;
    Dato(u"DatosCheque"_s, u"1"_s);
    NotaCredito(80);
    int cheques = 0;
    RegistroVentanas::Registrar(u"FrmAltaCheque"_s, [&] {
        ++cheques;
        EXPECT_EQ(modModulo::ValorDialogo3, 0);
        DatosCheque cheque;
        cheque.tipo = 0;
        cheque.otorgante = modModulo::ParametroDialogo4;
        cheque.banco = u"Banamex"_s;
        cheque.folio = u"000123"_s;
        cheque.usuario = u"PRUEBA"_s;
        cheque.observaciones = u"Posfechado; 'con' comillas"_s;
        cheque.fecha = QDate(2026, 12, 24);
        modModulo::ChequeCapturado = cheque;
        modModulo::EstadoDialogo = 1;
    });
    auto f = Abrir(42, 150);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    Teclear(*f, 1, u"50"_s);
    Teclear(*f, 3, u"100"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(cheques, 1);
    const DatosFormaPago datos = f->Datos();
    ASSERT_TRUE(datos.cheque.has_value());
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cheque"_s), (std::vector<std::string>{"0"}));

    // The caller's own save fails after the tender's writes: all of it rolls back.
    Conexion& estacion = *modModulo::Conexion;
    const ResultadoTransaccion fallida = EjecutarEnTransaccion(estacion, [&] {
        EXPECT_TRUE(AplicarFormaPago(estacion, datos, u"77"_s));
        return false; // e.g. the document's own lines did not save
    });
    EXPECT_FALSE(fallida);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cheque"_s), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));
    EXPECT_EQ(Filas(c, u"SELECT TipoCambio FROM cortecaja WHERE Id=7"_s),
              (std::vector<std::string>{"16"}));
    EXPECT_TRUE(impresion.impresiones.isEmpty());
    EXPECT_EQ(Cajon(), "");

    ASSERT_TRUE(Aplicar(datos, u"77"_s));
    EXPECT_EQ(Filas(c,
                    u"SELECT Cobro_cheque, Tipo_cheque, Otorgante_cheque, Banco_cheque, "
                    "Folio_cheque, Fecha_cobro_cheque, Usuario_cheque, "
                    "Observaciones_cheque FROM cheque"_s),
              (std::vector<std::string>{"77 | 0 | C01 | Banamex | 000123 | 2026-12-24 | "
                                        "PRUEBA | Posfechado; 'con' comillas"}));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"30 | 50 | V-7, "}));
    EXPECT_EQ(impresion.impresiones, QStringList{u"credito|NC1|cliente|documento|0|Principal"_s});
    EXPECT_EQ(Cajon(), patada);
}

TEST_F(FormaPagoTest, CreditoConHuellaSoloSiSeVerifica)
{
    Dato(u"CreditoConHuella"_s, u"1"_s);
    for (bool verificada : {false, true}) {
        SCOPED_TRACE(verificada);
        DialogosGuionados guion;
        if (!verificada)
            guion.Responder(Respuesta::Aceptar);
        RegistroVentanas::Registrar(u"FrmLeeHuella"_s, [verificada] {
            EXPECT_EQ(modModulo::ParametroDialogo1, u"C01"_s);
            EXPECT_EQ(modModulo::ParametroDialogo2, u"cliente"_s);
            if (verificada)
                modModulo::ParametroDialogo1 = u"Verificado"_s;
        });
        auto f = Abrir(42, 100);
        Teclear(*f, 0, u"40"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->isVisible(), !verificada);
        EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
        if (!verificada) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(u"Esta cantidad no cubre"_s));
        }
    }
    // No fingerprint window installed: nobody can approve the credit.
    RegistroVentanas::Limpiar();
    DialogosGuionados guion{Respuesta::Aceptar};
    auto f = Abrir(42, 100);
    Teclear(*f, 0, u"40"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(FormaPagoTest, TecladoEnPantalla)
{
    DialogosGuionados guion;
    Dato(u"VMBotonesVisible"_s, u"1"_s);
    auto f = Abrir(33, 100);
    EXPECT_TRUE(f->Teclado()->isVisible());
    EXPECT_GT(f->width(), 700);
    f->Campo(2)->setFocus(Qt::TabFocusReason); // auto-fill: the card takes the amount
    for (QPushButton* tecla :
         {f->Numero(4), f->Numero(2), f->Punto(), f->Numero(5), f->Suprimir(), f->Numero(7)})
        QTest::mouseClick(tecla, Qt::LeftButton);
    EXPECT_EQ(f->Campo(2)->text(), u"42.7"_s);
    // A keypad edit is checked and counted when its box is next left.
    Teclear(*f, 0, u"1"_s);
    Salir(*f);
    EXPECT_EQ(f->Campo(2)->text(), u"42.7"_s);
    EXPECT_EQ(f->Campo(6)->text(), u"43.70"_s);
    f->Campo(2)->setFocus(Qt::TabFocusReason);
    Salir(*f);
    EXPECT_EQ(f->Campo(2)->text(), u"42.70"_s);
}

TEST_F(FormaPagoTest, PantallaDeCambio)
{
    modModulo::ParametroDialogo1 = u"12.5"_s;
    FrmCambio cambio;
    EXPECT_EQ(cambio.TextoImporte(), u"$12.50"_s);
    cambio.show();
    QTest::mouseClick(&cambio, Qt::LeftButton);
    EXPECT_TRUE(cambio.isVisible());
    QTest::keyClick(&cambio, Qt::Key_Left);
    EXPECT_TRUE(cambio.isVisible());
    QTest::keyClick(&cambio, Qt::Key_Space);
    EXPECT_FALSE(cambio.isVisible());
    modModulo::ParametroDialogo1 = u"nada"_s;
    EXPECT_EQ(FrmCambio().TextoImporte(), u"Product"_s);
}

} // namespace

namespace {

// The window as it draws, keypad shown; with KORVATEL_CAPTURAS set it is also kept as a PNG
// there for a person to look at.
TEST_F(FormaPagoTest, LaVentanaSeDibuja)
{
    DialogosGuionados guion;
    Dato(u"VMBotonesVisible"_s, u"1"_s);
    auto f = Abrir(42, 1234.5, 250);
    Teclear(*f, 4, u"20"_s);
    Salir(*f);
    QApplication::processEvents();
    const QImage imagen = f->grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.width(), f->width());
    EXPECT_EQ(f->Campo(6)->text(), u"350.00"_s);
    EXPECT_EQ(f->Campo(10)->text(), u"884.50"_s);
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (!carpeta.isEmpty()) {
        EXPECT_TRUE(imagen.save(carpeta + u"/FrmFormaPago.png"_s));
    }
}

} // namespace

namespace {

TEST_F(FormaPagoTest, TeclasDeLaVentana)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 100);
    QTest::keyClick(f->Campo(0), Qt::Key_Down);
    EXPECT_TRUE(f->Usar()->hasFocus());
    QTest::keyClick(f->Usar(), Qt::Key_Up);
    EXPECT_TRUE(f->Campo(0)->hasFocus());
    // Cash typed: the discount no longer moves the cash.
    QTest::keyClicks(f->Campo(0), u"60"_s);
    Teclear(*f, 8, u"10"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"60.00"_s);
    // Enter never reaches a box: it moves to accept, and there it accepts.
    QTest::keyClick(f->Campo(8), Qt::Key_Return);
    EXPECT_TRUE(f->Aceptar()->hasFocus());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Campo(6)->text(), u"70.00"_s);
    QTest::keyClick(f->Aceptar(), Qt::Key_Return);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(modModulo::ImportesPago[6], 70);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
}

} // namespace

namespace {

TEST_F(FormaPagoTest, ElMostradorNoDaCreditoSinPermiso)
{
    Dato(u"CreditoEnMostrador"_s, u"0"_s);
    struct Caso
    {
        QString cliente;
        double efectivo;
        bool abierta;
    };
    const Caso casos[] = {
        {u"000"_s, 40, true},   // the counter's customer, short: refused
        {u"000"_s, 100, false}, // covered
        {u"C01"_s, 40, false},  // a named customer may owe
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cliente.toStdString() + " " + std::to_string(caso.efectivo));
        DialogosGuionados guion;
        if (caso.abierta)
            guion.Responder(Respuesta::Aceptar);
        auto f = Abrir(42, 100);
        modModulo::ParametroDialogo4 = caso.cliente;
        Teclear(*f, 0, QString::number(caso.efectivo));
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->isVisible(), caso.abierta);
        if (caso.abierta) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
            EXPECT_EQ(guion.Vistos()[0].texto,
                      u"Esta cantidad no cubre el total de la nota, en el Módulo de ABONOS "
                      "podrás ingresar el respectivo abono de la nota."_s);
            EXPECT_TRUE(f->Campo(0)->hasFocus());
        }
    }
}

TEST_F(FormaPagoTest, Modo35SinNingunPeriodoAbierto)
{
    DialogosGuionados guion;
    Sembrar(c,
            {u"DELETE FROM cortecaja WHERE CorteRealizado=0"_s, u"DELETE FROM cobro"_s,
             u"INSERT INTO cobro (No) VALUES (12), (15)"_s});
    auto f = Abrir(35, 250);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_TRUE(Aplicar(f->Datos()));
    // The next collection starts the period; the rate is the one on screen.
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, IdCobroInicial, TipoCambio, "
                    "ActualEnCaja FROM cortecaja WHERE CorteRealizado=0"_s),
              (std::vector<std::string>{"1 | 0 | 16 | 17.5 | 250"}));
}

} // namespace
