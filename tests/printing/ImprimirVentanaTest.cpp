// The document window's printout through the engine on a recording canvas and in text mode:
// the party's current condition, the supplier's columns, the fields only the window offers,
// and a folio that names no saved document (nothing printed).
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>

#include "core/CarpetaPrograma.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "platform/LienzoGrabado.h"
#include "printing/FormatoPrueba.h"
#include "printing/ImpresionGrafica.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/PuertoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

/// The fields a test format prints, in order.
const QStringList campos{u"CondicionPago"_s, u"TelefonoEntrega"_s, u"VendedorDocumento"_s,
                         u"Ruta"_s,          u"FormaDePago"_s,     u"NumeroDeCuenta"_s,
                         u"Domicilio"_s,     u"Telefono"_s,        u"EntreCalles"_s,
                         u"RegistroIeps"_s,  u"Colonia"_s,         u"Delegacion"_s,
                         u"Articulos"_s};

// Document types whose party is looked up in `proveedor`; the remaining types tested here take
// theirs from `cliente`.
const QString proveedores[] = {u"requisicion"_s, u"fechaentrega"_s, u"compra"_s,
                               u"entrada"_s,     u"rechazo"_s,      u"saldofavor"_s};

bool DeProveedor(const QString& tipo)
{
    return std::find(std::begin(proveedores), std::end(proveedores), tipo) != std::end(proveedores);
}

// Sale notes and purchases have tables of their own. The other types share `documento`, where
// Nombre_Documento tells them apart.
QString Tabla(const QString& tipo)
{
    return tipo == u"venta"_s ? u"documentoventa"_s
        : tipo == u"compra"_s ? u"documentocompra"_s
                              : u"documento"_s;
}

// The customer and the supplier share the code C1 but differ in their data, so a lookup in the
// wrong table shows at once: CR30 against PR15. The documents store a third condition, "CONTADO",
// which must not appear because the printout takes the party's present one.
class ImprimirVentanaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDeImpresionVacia(c);
        // The services are installed as pointers to members of this fixture; TearDown has to
        // withdraw them before those members are destroyed.
        Servicio<BarrasImpresion>::Instalar(&barras);
        Servicio<ImpresionDocumento>::Instalar(&impresion);
        Impresoras::Poner({u"Caja"_s, {u"Caja"_s}});
        modModulo::ParametroDialogo1 = u"0"_s;
        modModulo::ImportesPago = {};
        Sembrar(c,
                {u"DELETE FROM documentoventa"_s, u"DELETE FROM documentocompra"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, "
                 "EntreCalles, RegIeps, Colonia, Delegacion, CondPago) VALUES ('C1', 'ANA', "
                 "'Calle 1', '555', 'Entre', 'RI', 'Centro', 'Cuauhtémoc', 'CR30')"_s,
                 u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
                 "Telefono_proveedor, Cond_pago_proveedor) VALUES ('C1', 'PROV', 'Av. Norte', "
                 "'777', 'PR15')"_s});
        // The file's existence and content are test results, so one left by an earlier run must
        // not be there.
        QFile::remove(imprime);
    }

    void TearDown() override
    {
        Servicio<BarrasImpresion>::Instalar(nullptr);
        Servicio<ImpresionDocumento>::Instalar(nullptr);
        Impresoras::Poner({});
        QFile::remove(imprime);
    }

    /// A saved document of `tipo`, folio F1, stored with the condition "CONTADO".
    void Documento(const QString& tipo)
    {
        // A table name cannot be a bound parameter, so it is put into the text with arg(); the
        // type is bound as usual.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO %1 (Folio_Documento, Nombre_Documento, Fecha_Documento, No_cliente, "
            "NombreCliente, Condicion_Pago, Telefono_Entrega, Vendedor_documento, Ruta_cliente, "
            "FormaPago, NumeroCuenta, Total_Documento, Saldo_Documento) VALUES ('F1', ?, "
            "'2026-12-17 10:00:00', 'C1', 'ANA', 'CONTADO', '999', 'V9', 'R7', "
            "'01 Efectivo', '1234', 100, 0)"_s.arg(Tabla(tipo)),
            {tipo}));
    }

    /// Every field of `campos` in the header of `tipo`: graphic rows one below the other, or
    /// in text mode a label "NN:" and the field on line NN.
    void Formato(const QString& tipo, bool texto)
    {
        if (texto)
            InsertarRenglon(c, tipo, 2, u"Configurar"_s, 1, 0, 1, {}, u"ModoTexto"_s);
        // Starting the labels at 10 keeps them at two digits for the 13 fields (10 to 22). "10:"
        // fills columns 1 to 3 and the field starts at column 5, so each value comes after exactly
        // four characters.
        for (int i = 0; i < campos.size(); ++i) {
            if (texto)
                InsertarRenglon(c, tipo, 2, u"Encabezado"_s, 1, i + 1, 1, u"Valor"_s,
                                u"%1:"_s.arg(i + 10));
            InsertarRenglon(c, tipo, 2, u"Encabezado"_s, 1, i + 1, texto ? 5 : 0, u"Campo"_s,
                            campos[i]);
        }
    }

    /// The window of `tipo` showing folio `folio` prints it in "Nota A", with `impresora` and
    /// `copias` picked on the toolbars just before.
    void Imprimir(const QString& tipo, const QString& folio = u"F1"_s,
                  const QString& impresora = {}, const QString& copias = u"1"_s)
    {
        modModulo::EstadoDialogo = 0;
        // The window learns its type from this global while it is built, so it must be set before
        // the constructor; it returns to its resting "0" right afterwards.
        modModulo::ParametroDialogo1 = tipo;
        FrmDocumentos ventana(c);
        modModulo::ParametroDialogo1 = u"0"_s;
        // Set once the window exists, so the job has to read the toolbars when it prints and not
        // when the window opens.
        barras.estilo = 2;
        barras.impresora = impresora;
        barras.copias = copias;
        ventana.Folio_Documento->setText(folio);
        // The blanks around the 3 must reach the paper: the field prints the box's text untrimmed.
        ventana.TxtTotales[5]->setText(u"  3 "_s);
        // Drops the previous turn's calls. If no canvas is opened the list stays empty, which is
        // how a test sees that nothing was drawn.
        llamadas.clear();
        ventana.ImprimirConFormato(tipo);
    }

    QStringList Textos() const
    {
        QStringList textos;
        for (const LienzoGrabado::Llamada& llamada : llamadas)
            if (llamada.operacion == u"Texto"_s)
                textos << llamada.texto;
        return textos;
    }

    /// The values imprime.txt printed after each label, in the order of `campos`.
    QStringList ValoresTexto() const
    {
        // The file holds one byte per character, so reading it as Latin-1 gives back "Cuauhtémoc".
        const QString salida = QString::fromLatin1(LeerArchivo(imprime));
        QStringList valores;
        // Splitting leaves an empty piece after the last line end, and that is skipped. An empty
        // field is not lost, because its label still makes the line non-empty.
        for (const QString& linea : salida.split(u"\r\n"_s, Qt::SkipEmptyParts))
            valores << linea.mid(4);
        return valores;
    }

    // Follows the order of `campos`. Suppliers have no cross streets, tax registration, district
    // or borough, and these four must still come out as empty texts; leaving them out would shift
    // the number of articles.
    static QStringList Esperados(const QString& tipo)
    {
        const QStringList comunes{u"999"_s, u"V9"_s, u"R7"_s, u"01 Efectivo"_s, u"1234"_s};
        if (DeProveedor(tipo))
            return QStringList{u"PR15"_s} + comunes
                + QStringList{u"Av. Norte"_s, u"777"_s, {}, {}, {}, {}, u"  3 "_s};
        return QStringList{u"CR30"_s} + comunes
            + QStringList{u"Calle 1"_s, u"555"_s,        u"Entre"_s, u"RI"_s,
                          u"Centro"_s,  u"Cuauhtémoc"_s, u"  3 "_s};
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    // Declared before `impresion`, and so destroyed after it, because the canvases write here when
    // they are released.
    QList<LienzoGrabado::Llamada> llamadas;
    ImpresionGrafica impresion{[this](const QString&) -> std::unique_ptr<LienzoImpresion> {
        // The calls outlive the canvas, which the job releases at its end.
        struct Lienzo : LienzoGrabado
        {
            QList<LienzoGrabado::Llamada>* destino = nullptr;
            // Runs while the recording base is still alive, so its calls can be copied. It
            // replaces the list instead of adding to it: a second canvas would overwrite the first
            // one's calls.
            ~Lienzo() override { *destino = Llamadas(); }
        };
        auto lienzo = std::make_unique<Lienzo>();
        lienzo->destino = &llamadas;
        return lienzo;
    }};
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
};

} // namespace

// The documents of earlier turns stay, so `documento` comes to hold several with folio F1 that
// differ just in type.
TEST_F(ImprimirVentanaTest, CondicionActualYCamposDeLaVentanaEnCadaTipo)
{
    const QString tipos[] = {u"cotizacion"_s,   u"pedido"_s,     u"venta"_s,   u"factura"_s,
                             u"salida"_s,       u"devolucion"_s, u"credito"_s, u"requisicion"_s,
                             u"fechaentrega"_s, u"compra"_s,     u"entrada"_s, u"rechazo"_s,
                             u"saldofavor"_s};
    for (const QString& tipo : tipos) {
        SCOPED_TRACE(tipo.toStdString());
        Documento(tipo);
        Formato(tipo, false);
        Imprimir(tipo);
        EXPECT_EQ(Textos(), Esperados(tipo));
    }
}

TEST_F(ImprimirVentanaTest, EnModoTextoLosMismosCamposYNingunaPagina)
{
    for (const QString& tipo : {u"factura"_s, u"compra"_s, u"rechazo"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        Documento(tipo);
        Formato(tipo, true);
        Imprimir(tipo, u"F1"_s, {}, u"3"_s); // nothing stored, nothing picked
        EXPECT_TRUE(Textos().isEmpty());
        // A canvas may be opened to read the settings, but no page may be finished on it, or a
        // blank sheet would come out.
        for (const LienzoGrabado::Llamada& llamada : llamadas)
            EXPECT_NE(llamada.operacion, u"FinDocumento"_s);
        // Written once, whatever the copies.
        EXPECT_EQ(ValoresTexto(), Esperados(tipo));
        // The next type must write its own file; this one's values would otherwise be read again.
        QFile::remove(imprime);
    }
}

// A serial port picked as printer takes the text that would go to imprime.txt. COM3 is not in the
// list of installed printers, which holds just "Caja".
TEST_F(ImprimirVentanaTest, ElTextoVaALaImpresoraElegidaAntesDeImprimir)
{
    PuertoDePrueba puerto;
    // Iniciar can fail with a fatal assertion, which by itself leaves only that function; this
    // wrapper stops the test too.
    ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(3));
    Documento(u"venta"_s);
    InsertarRenglon(c, u"venta"_s, 2, u"Configurar"_s, 1, 0, 1, {}, u"ModoTexto"_s);
    InsertarRenglon(c, u"venta"_s, 2, u"Encabezado"_s, 1, 1, 1, u"Campo"_s, u"Folio"_s);
    Imprimir(u"venta"_s, u"F1"_s, u"COM3"_s, u"3"_s);
    EXPECT_EQ(puerto.Leer(4), QByteArray("F1\r\n"));
    EXPECT_FALSE(QFile::exists(imprime));
}

TEST_F(ImprimirVentanaTest, UnFolioSinDocumentoNoImprimeNadaYLoDice)
{
    Documento(u"venta"_s);
    for (const bool texto : {false, true}) {
        SCOPED_TRACE(texto);
        // Clears the format of the previous turn, so the graphic and text passes each have a
        // single set of rows.
        Sembrar(c, {u"DELETE FROM impresion"_s});
        if (texto)
            InsertarRenglon(c, u"factura"_s, 2, u"Configurar"_s, 1, 0, 1, {}, u"ModoTexto"_s);
        InsertarRenglon(c, u"factura"_s, 2, u"Encabezado"_s, 1, 1, 1, u"Valor"_s, u"NOTA"_s);
        InsertarRenglon(c, u"factura"_s, 2, u"Encabezado"_s, 1, 2, 1, u"Campo"_s, u"Folio"_s);
        // A marker: finding it intact afterwards proves that the file was neither rewritten,
        // emptied nor extended.
        EscribirArchivo(imprime, "OLD");
        // F1 is a sale note's folio, not an invoice's: the fixed texts alone would pass for an
        // invoice.
        DialogosGuionados dialogos{Respuesta::Aceptar};
        Imprimir(u"factura"_s);
        EXPECT_EQ(LeerArchivo(imprime), "OLD");
        EXPECT_EQ(Textos(), QStringList());
        // Fatal because the next check reads the first dialog, which must exist.
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EXPECT_EQ(dialogos.Vistos()[0].texto,
                  u"No se imprimió nada: no se encontró el folio F1."_s);
    }
}
