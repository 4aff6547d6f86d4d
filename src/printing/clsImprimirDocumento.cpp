/*
 * Prints a stored document from the rows of a print format, either drawn on a canvas in
 * centimetres or composed as character lines for a ticket printer. A job first fills m_estado with
 * format, printer and copies; PrepararImpresora then opens m_lienzo, reads the settings into
 * m_ajustes and tells which of the two ways applies. Both print the header, the body once per
 * document line, and the footer. While drawing, m_desplazamiento moves the body down line by line,
 * and m_x and m_y keep where the last item ended, which places a ticket's footer.
 */
#include "printing/clsImprimirDocumento.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFile>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Dialogos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/imagenes/ImagenEmpresa.h"
#include "core/impresion/LectorImpresion.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/salida/SalidaCruda.h"
#include "core/ventanas/Twips.h"
#include "platform/LienzoImpresora.h"
#include "printing/ConsultasImpresion.h"
#include "printing/LineasTexto.h"

using namespace Qt::StringLiterals;

namespace {

/// Centimetres as twips, rounded to a whole number (a half to the even one).
double Twips(double centimetros)
{
    // A twip is 1/1440 of an inch: 21.59 cm is 8.5 inches, so 12240 twips.
    return std::nearbyint(centimetros / 2.54 * TwipsPorPulgada);
}

/// A stored number as a whole number in [minimo, maximo]; nothing when it does not fit.
std::optional<int> Entero(double valor, int minimo, int maximo)
{
    const double redondeado = std::nearbyint(valor);
    // The finite test is needed because NaN compares false with both limits and would pass them,
    // and converting it to int is undefined. Rounding comes before the range test: with limits 0
    // and 255, 255.4 gives 255, while 255.5 becomes 256 and is refused.
    if (!std::isfinite(redondeado) || redondeado < minimo || redondeado > maximo)
        return std::nullopt;
    return int(redondeado);
}

/// The value of field `nombre` in the current row of `datos`; null for a field it has not,
/// a missing row or a set that did not open.
QVariant ValorCampo(const ConjuntoDatos& datos, const QString& nombre)
{
    const int indice = datos.IndiceColumna(nombre);
    return indice < 0 ? QVariant() : datos.Campo(indice);
}

/// A field's value as a printout shows it: texts as they are, numbers in their shortest plain
/// form ("2", "1.5").
QString TextoDeValor(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return NumeroPlano(valor.toDouble());
    return valor.toString();
}

/// An amount in words from `texto` when it reads as a number (grouping and sign allowed);
/// empty otherwise, so a missing amount never prints as some other one.
QString Letras(const QString& texto)
{
    if (!LeerNumero(texto))
        return {};
    // The text is known to be a number here, so the marks can be dropped without changing its
    // value: "1,250.50" is handed on as "1250.50".
    QString plano = texto.trimmed();
    plano.remove(u',').remove(u'$').remove(u' ');
    return ImporteConLetra(plano);
}

/// The amount in words a "CampoT" row prints: of the number written in `Campo`, else of the
/// header field it names; empty when neither reads as a number.
QString TextoCampoT(const FilaImpresion& fila, const ConjuntoDatos& encabezado)
{
    // A number in Campo wins over a header field of that name, so a format can hold a fixed amount
    // such as "1500" and print it in words without any lookup.
    return Letras(LeerNumero(fila.Campo) ? fila.Campo
                                         : TextoDeValor(ValorCampo(encabezado, fila.Campo)));
}

/// How the missing-document notice names a document.
QString FolioImpreso(const QString& folio)
{
    return u"el folio %1"_s.arg(folio);
}

/// The column of `datos` each row's field is in; -1 for a field it has not.
QList<int> ColumnasDeFilas(const QList<FilaImpresion>& filas, const ConjuntoDatos& datos)
{
    // The result runs parallel to filas: entry i belongs to row i. DibujarFila turns a -1 into a
    // null value, so a row naming an unknown field keeps its place but draws nothing.
    QList<int> columnas;
    columnas.reserve(filas.size());
    for (const FilaImpresion& fila : filas)
        columnas << datos.IndiceColumna(fila.Campo);
    return columnas;
}

} // namespace

clsImprimirDocumento::clsImprimirDocumento(AbridorLienzo abrir)
    : m_abrir(std::move(abrir))
{
    // Calling an empty std::function throws, so a missing opener is replaced here once and
    // PrepararImpresora can call m_abrir without a test. Passing an opener sends the same printout
    // to another canvas.
    if (!m_abrir)
        m_abrir = [](const QString& impresora) -> std::unique_ptr<LienzoImpresion> {
            return LienzoImpresora::EnCola(impresora);
        };
}

clsImprimirDocumento::~clsImprimirDocumento() = default;

void clsImprimirDocumento::SeleccionarImpresora(const QString& Formulario,
                                                const QString& VentanaActiva)
{
    Q_UNUSED(Formulario);
    BarrasImpresion* barras = nullptr;
    if (VentanaActiva == BarrasImpresion::VentanaPrincipal)
        barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    else {
        barras = BarrasImpresion::De(BarrasImpresion::VentanaFinanzas);
        // No finance window open: the toolbars the user sees are the main window's.
        if (!barras)
            barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    }
    SeleccionarImpresora(barras);
}

void clsImprimirDocumento::SeleccionarImpresora(BarrasImpresion* barras)
{
    const int estilo = barras ? barras->Estilo() : 0;
    // Style 1 gives format "1" and style 2 gives "2"; every other style, and the absence of
    // toolbars, ends as "3". The format is therefore set even when the method returns early below.
    m_estado.forma = estilo == 1 ? u"1"_s : estilo == 2 ? u"2"_s : u"3"_s;
    if (!barras)
        return;
    // A caption that does not read as a number leaves the copies as they were, which is 0 on a new
    // object.
    if (const std::optional<quint8> copias = NumeroDeDato(barras->Copias()))
        m_estado.copias = *copias;
    m_estado.impresora = barras->Impresora();
    // This has to happen before PrepararImpresora, which opens its canvas on Impresoras::Actual()
    // and not on m_estado.impresora. The text output does the reverse and uses the name kept in
    // m_estado.
    Impresoras::HacerActual(m_estado.impresora);
}

// Opens a new canvas and applies the format's settings rows in the order they are read, so of two
// rows for one setting the later wins. m_estado must be filled first, as its format number selects
// the rows and its copies may be handed to the canvas. Without a connection, or when the rows
// cannot be read, the job stays graphic with its origins at 0.
clsImprimirDocumento::Preparacion clsImprimirDocumento::PrepararImpresora(const QString& Formulario)
{
    m_ajustes = AjustesFormato();
    m_lienzo = m_abrir(Impresoras::Actual());
    LienzoImpresion& lienzo = *m_lienzo;

    if (const std::optional<QString> fuente = BuscarDato(u"Fuente"_s))
        lienzo.PonerFuente(*fuente);
    if (const std::optional<QString> tamano = BuscarDato(u"Tamaño"_s))
        if (const std::optional<quint8> puntos = NumeroDeDato(*tamano))
            m_ajustes.tamanoPredeterminado = *puntos;
    // Boxes unfilled, centimetres from the printable page's top left and text over what is
    // under it are the canvas's own ways.

    if (!modModulo::Conexion)
        return Preparacion::Grafica;
    const int forma = m_estado.forma.toInt();
    const auto filas = LectorImpresion(*modModulo::Conexion).Configuracion(Formulario, forma);
    for (const FilaImpresion& fila : filas.value_or(QList<FilaImpresion>{})) {
        const QString& campo = fila.Campo;
        if (campo == u"ModoTexto"_s) {
            // Columna serves as the switch, and 1 turns text printing on. The rows after this one
            // are then not applied, while those before it already were.
            if (fila.Columna == 1)
                return Preparacion::Texto;
        } else if (campo == u"TamañoHoja"_s) {
            // A width of 0 leaves the printer's own paper alone, height included. Otherwise Ancho
            // and Alto are centimetres: a row with 21.59 by 27.94 in format 2 sets 12240 by 15840
            // twips, and in format 1 sets just the 12240.
            if (fila.Ancho != 0) {
                lienzo.PonerAnchoPapel(int(Twips(fila.Ancho)));
                // A ticket keeps the printer's paper length.
                if (forma == 2 || forma == 3)
                    lienzo.PonerAltoPapel(int(Twips(fila.Alto)));
            }
        } else if (campo == u"Copias"_s) {
            // The row only switches the setting on; the number comes from m_estado and not from
            // the row. A format without this row never passes its copies to the canvas.
            lienzo.PonerCopias(m_estado.copias);
        } else if (campo == u"Orientacion"_s) {
            // The limits are those of a signed 16-bit number. A value outside them is skipped, and
            // the canvas keeps the orientation it had.
            if (const std::optional<int> orientacion = Entero(fila.Columna, -32768, 32767))
                lienzo.PonerOrientacion(*orientacion);
        } else if (campo == u"AjustarDescripcion"_s) {
            if (const std::optional<int> ancho = Entero(fila.Columna, 0, 255))
                m_ajustes.anchoDescripcion = quint8(*ancho);
        } else if (campo == u"EspacioProductos"_s) {
            m_ajustes.espacioProductos = float(fila.Columna);
        } else if (campo == u"PosicionEncabezado"_s) {
            m_ajustes.encabezado = {float(fila.Columna), float(fila.Fila)};
        } else if (campo == u"PosicionCuerpo"_s) {
            m_ajustes.cuerpo = {float(fila.Columna), float(fila.Fila)};
        } else if (campo == u"PosicionPie"_s) {
            m_ajustes.pie = {float(fila.Columna), float(fila.Fila)};
        }
    }
    return Preparacion::Grafica;
}

void clsImprimirDocumento::Impresion(const QString& Formulario, const QString& Folio,
                                     const QString& Persona, const QString& TablaDocumento,
                                     const QString& NoArticulosNota, const QString& VentanaActiva)
{
    // Both names are built into the statements.
    if (!PartesDeDocumentoValidas(Persona, TablaDocumento))
        return;
    SeleccionarImpresora(Formulario, VentanaActiva);
    if (!LeerNumero(modModulo::ParametroDialogo1))
        modModulo::ParametroDialogo1 = u"0"_s;
    if (PrepararImpresora(Formulario) == Preparacion::Texto) {
        ImpresionTexto(Formulario, Folio, Persona, TablaDocumento, NoArticulosNota);
        return;
    }
    ConjuntoDatos encabezado;
    if (modModulo::Conexion)
        AbrirEncabezadoImpresion(*modModulo::Conexion, encabezado, Formulario, Folio, Persona,
                                 TablaDocumento, NoArticulosNota);
    // The canvas was opened during preparation, so it is finished even though nothing was drawn on
    // it.
    if (!HayDocumento(encabezado, FolioImpreso(Folio)))
        return m_lienzo->FinDocumento();
    // The lines are opened from inside DibujarFormato, after the header sector, so a format
    // without header rows never queries them. By then PrepararImpresora has read anchoDescripcion,
    // which the query takes.
    DibujarFormato(Formulario, encabezado, [&](ConjuntoDatos& lineas) {
        if (modModulo::Conexion)
            AbrirLineasImpresion(*modModulo::Conexion, lineas, Formulario, Folio,
                                 m_ajustes.anchoDescripcion);
    });
}

namespace {

/// What a document window hands over, checked: its names are built into the statements.
bool TrabajoVentanaValido(const TrabajoDocumentoVentana& trabajo)
{
    return PartesDeDocumentoValidas(trabajo.tablaEmpresa, trabajo.tablaDocumento)
        && CondicionDeEmpresaValida(trabajo.tablaEmpresa, trabajo.condicionEmpresa);
}

EstadoTrabajo EstadoDeVentana(const TrabajoDocumentoVentana& trabajo)
{
    // The values fill EstadoTrabajo by position: format, printer, copies. Reordering its fields
    // means reordering them here, and the two texts would swap without a compile error.
    return {QString::number(trabajo.forma), trabajo.impresora, trabajo.copias};
}

} // namespace

// Texto is returned only when the format asks for text, and then the caller has to follow with
// ImpresionTextoVentana. A refused job and a document that was not found both return Grafica, so
// that the caller does not go on to print them as text.
clsImprimirDocumento::Preparacion
clsImprimirDocumento::ImpresionVentana(const TrabajoDocumentoVentana& trabajo)
{
    if (!TrabajoVentanaValido(trabajo))
        return Preparacion::Grafica;
    // The window has taken the toolbars and made its printer current already.
    m_estado = EstadoDeVentana(trabajo);
    if (!LeerNumero(modModulo::ParametroDialogo1))
        modModulo::ParametroDialogo1 = u"0"_s;
    if (PrepararImpresora(trabajo.formulario) == Preparacion::Texto)
        return Preparacion::Texto;
    ConjuntoDatos encabezado;
    if (modModulo::Conexion)
        AbrirEncabezadoImpresion(*modModulo::Conexion, encabezado, trabajo.formulario,
                                 trabajo.folio, trabajo.tablaEmpresa, trabajo.tablaDocumento,
                                 trabajo.articulos, trabajo.condicionEmpresa);
    if (!HayDocumento(encabezado, FolioImpreso(trabajo.folio))) {
        m_lienzo->FinDocumento();
        return Preparacion::Grafica;
    }
    DibujarFormato(trabajo.formulario, encabezado, [&](ConjuntoDatos& lineas) {
        if (modModulo::Conexion)
            AbrirLineasImpresion(*modModulo::Conexion, lineas, trabajo.formulario, trabajo.folio,
                                 m_ajustes.anchoDescripcion);
    });
    return Preparacion::Grafica;
}

void clsImprimirDocumento::ImpresionTextoVentana(const TrabajoDocumentoVentana& trabajo)
{
    if (!TrabajoVentanaValido(trabajo))
        return;
    // The state is filled again because this call may come on another object than ImpresionVentana
    // did, as it does through ImpresionGrafica. Both the format number and the printer name are
    // needed below.
    m_estado = EstadoDeVentana(trabajo);
    LineasTexto salida;
    if (modModulo::Conexion
        && !ComponerTexto(*modModulo::Conexion, salida, trabajo.formulario, trabajo.folio,
                          trabajo.tablaEmpresa, trabajo.tablaDocumento, trabajo.articulos,
                          trabajo.condicionEmpresa))
        return;
    EscribirTexto(salida.Bytes());
}

void clsImprimirDocumento::ImpresionTexto(const QString& Formulario, const QString& Folio,
                                          const QString& Persona, const QString& TablaDocumento,
                                          const QString& NoArticulosNota)
{
    LineasTexto salida;
    if (modModulo::Conexion
        && !ComponerTexto(*modModulo::Conexion, salida, Formulario, Folio, Persona, TablaDocumento,
                          NoArticulosNota))
        return;
    // Built whole, then sent once: the printer gets the job in one piece, whatever the copies.
    EscribirTexto(salida.Bytes());
}

// Returns false only when the header query gives no row; HayDocumento has told the user by then,
// and the caller sends nothing. A format without header rows still returns true, with salida left
// empty.
bool clsImprimirDocumento::ComponerTexto(Conexion& conexion, LineasTexto& salida,
                                         const QString& Formulario, const QString& Folio,
                                         const QString& Persona, const QString& TablaDocumento,
                                         const QString& NoArticulosNota,
                                         const QString& condicionEmpresa)
{
    ConjuntoDatos encabezado;
    AbrirEncabezadoImpresion(conexion, encabezado, Formulario, Folio, Persona, TablaDocumento,
                             NoArticulosNota, condicionEmpresa);
    if (!HayDocumento(encabezado, FolioImpreso(Folio)))
        return false;
    ComponerFormatoTexto(conexion, salida, Formulario, encabezado, [&](ConjuntoDatos& lineas) {
        AbrirLineasImpresion(conexion, lineas, Formulario, Folio, m_ajustes.anchoDescripcion);
    });
    return true;
}

// Prints a header the caller has already opened, with lines from its own opener, and does not test
// whether the header has a row. m_estado has to be filled beforehand, since the format number
// selects the rows and the printer name receives the bytes.
void clsImprimirDocumento::ImprimirFormatoTexto(const QString& Formulario,
                                                const ConjuntoDatos& encabezado,
                                                const AbridorLineas& abrirLineas)
{
    LineasTexto salida;
    if (modModulo::Conexion)
        ComponerFormatoTexto(*modModulo::Conexion, salida, Formulario, encabezado, abrirLineas);
    EscribirTexto(salida.Bytes());
}

// Appends header, body and footer to salida, following the same sector rules as DibujarFormato. No
// header rows means no output at all. Lines without body rows end the job after the header, but a
// document with no lines still gets its footer.
void clsImprimirDocumento::ComponerFormatoTexto(Conexion& conexion, LineasTexto& salida,
                                                const QString& Formulario,
                                                const ConjuntoDatos& datosEncabezado,
                                                const AbridorLineas& abrirLineas)
{
    const int forma = m_estado.forma.toInt();
    LectorImpresion lector(conexion);
    // The graphic preparation stopped at "ModoTexto": the description width is read here.
    m_ajustes.anchoDescripcion = 0;
    const auto ajustes = lector.Configuracion(Formulario, forma);
    // The last usable row wins, and one out of range keeps the width found so far: a row of 40
    // followed by one of 300 leaves 40.
    for (const FilaImpresion& fila : ajustes.value_or(QList<FilaImpresion>{}))
        if (fila.Campo == u"AjustarDescripcion"_s)
            m_ajustes.anchoDescripcion =
                quint8(Entero(fila.Columna, 0, 255).value_or(m_ajustes.anchoDescripcion));

    // The parameter is const, so the move to the first row is made on a local copy.
    ConjuntoDatos encabezado = datosEncabezado;
    encabezado.MoverPrimero();
    // Every row but a body's "Campo" takes its value from the header.
    const auto texto = [&encabezado](const FilaImpresion& fila, const ConjuntoDatos& campos) {
        if (fila.Tipo == u"Campo"_s)
            return TextoDeValor(ValorCampo(campos, fila.Campo));
        if (fila.Tipo == u"CampoT"_s)
            return TextoCampoT(fila, encabezado);
        return fila.Campo;
    };
    const auto deEncabezado = [&](const FilaImpresion& fila) { return texto(fila, encabezado); };

    const QList<FilaImpresion> filasEncabezado =
        lector.Sector(Formulario, forma, u"Encabezado"_s).value_or(QList<FilaImpresion>{});
    if (filasEncabezado.isEmpty())
        return;
    salida.Imprimir(filasEncabezado, deEncabezado);

    ConjuntoDatos lineas;
    abrirLineas(lineas);
    const QList<FilaImpresion> filasCuerpo =
        lector.Sector(Formulario, forma, u"Cuerpo"_s).value_or(QList<FilaImpresion>{});
    const qsizetype numeroLineas = lineas.NumeroRegistros();
    if (numeroLineas > 0 && filasCuerpo.isEmpty())
        return;
    lineas.MoverPrimero();
    // The lambda holds lineas by reference, so each MoverSiguiente in the loop changes what the
    // same body rows print next.
    const auto deLinea = [&](const FilaImpresion& fila) { return texto(fila, lineas); };
    for (qsizetype i = 0; i < numeroLineas; ++i) {
        salida.Imprimir(filasCuerpo, deLinea);
        lineas.MoverSiguiente();
    }

    // A balance above 0 selects the footer read by PieConPagare. A header without "Saldo", a text
    // that is no number, 0 and a negative balance all take the plain "Pie" sector. DibujarFormato
    // makes the same choice, so both have to change together.
    const bool conSaldo = LeerNumero(ValorCampo(encabezado, u"Saldo"_s).toString()).value_or(0) > 0;
    const auto filasPie = conSaldo ? lector.PieConPagare(Formulario, forma)
                                   : lector.Sector(Formulario, forma, u"Pie"_s);
    salida.Imprimir(filasPie.value_or(QList<FilaImpresion>{}), deEncabezado);
}

void clsImprimirDocumento::EscribirTexto(const QByteArray& bytes) const
{
    // Only NoSePuedeAbrir leads to the file; every other result ends the job here. The file is
    // truncated on opening, so it holds one job and not a history.
    if (EnviarTexto(m_estado.impresora, bytes) != ResultadoCrudo::NoSePuedeAbrir)
        return;
    // A printer that cannot be reached, or a name that is no port or queue, leaves the job
    // where a person can still read it.
    QFile archivo(RutaPrograma(u"imprime.txt"_s));
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        archivo.write(bytes);
}

// Shows the notice itself, so on false a caller has only to stop. que completes the sentence, as
// in "no se encontró el folio 123".
bool clsImprimirDocumento::HayDocumento(const ConjuntoDatos& encabezado, const QString& que)
{
    if (!encabezado.Filas().isEmpty())
        return true;
    // Fixed texts over an empty header would pass for the document.
    MsgBox(u"No se imprimió nada: no se encontró %1."_s.arg(que), Botones::Aceptar,
           Icono::Advertencia, u"Aviso"_s);
    return false;
}

// Has to be called before the sectors are printed. These types are tested before the built-in
// ones, so naming "Campo" here would replace its usual text. Once tipos has entries, texto must be
// callable, because it is invoked without a test.
void clsImprimirDocumento::PonerTiposPropios(const QStringList& tipos, TextoPropio texto)
{
    m_tiposPropios = tipos;
    m_textoPropio = std::move(texto);
}

// Hands over the sectors in the order of the list and stops at the first one that is empty or
// cannot be read. With "Encabezado", "Cuerpo" and "Pie", an empty "Cuerpo" leaves just the header,
// even if the footer has rows.
void clsImprimirDocumento::RecorrerSectores(
    const QString& Formulario, const QStringList& sectores,
    const std::function<void(const QList<FilaImpresion>& filas)>& hacer) const
{
    if (!modModulo::Conexion)
        return;
    LectorImpresion lector(*modModulo::Conexion);
    const int forma = m_estado.forma.toInt();
    for (const QString& sector : sectores) {
        const QList<FilaImpresion> filas =
            lector.Sector(Formulario, forma, sector).value_or(QList<FilaImpresion>{});
        // A sector without rows ends the printout: the footer only follows a header.
        if (filas.isEmpty())
            return;
        hacer(filas);
    }
}

// Draws each sector once from the current row of datos, which serves both as the field source and
// as the header; there is no loop over document lines. PrepararImpresora has to come first,
// because it opens the canvas. The document is finished even when no sector had rows.
void clsImprimirDocumento::DibujarSectores(const QString& Formulario, const ConjuntoDatos& datos,
                                           const QStringList& sectores)
{
    if (!m_lienzo)
        return;
    m_desplazamiento = 0;
    m_x = 0;
    m_y = 0;
    RecorrerSectores(Formulario, sectores,
                     [&](const QList<FilaImpresion>& filas) { DibujarFilas(filas, datos, datos); });
    m_lienzo->FinDocumento();
}

void clsImprimirDocumento::ImprimirSectoresTexto(const QString& Formulario,
                                                 const ConjuntoDatos& datos,
                                                 const QStringList& sectores)
{
    LineasTexto salida;
    // LineasTexto has to know these types as well: it leaves the slot of an unaccepted type empty
    // and never asks for its text, so the first branch below would not be reached.
    salida.AceptarTipos(m_tiposPropios);
    const auto texto = [&](const FilaImpresion& fila) {
        if (m_tiposPropios.contains(fila.Tipo))
            return m_textoPropio(fila, datos);
        if (fila.Tipo == u"Campo"_s)
            return TextoDeValor(ValorCampo(datos, fila.Campo));
        if (fila.Tipo == u"CampoT"_s)
            return TextoCampoT(fila, datos);
        return fila.Campo;
    };
    RecorrerSectores(Formulario, sectores,
                     [&](const QList<FilaImpresion>& filas) { salida.Imprimir(filas, texto); });
    EscribirTexto(salida.Bytes());
}

// Draws one document on the prepared canvas. Every return after the first test goes through fin,
// so the opened document is closed whichever sector is missing. An early return added here has to
// do the same.
void clsImprimirDocumento::DibujarFormato(const QString& Formulario,
                                          const ConjuntoDatos& encabezado,
                                          const AbridorLineas& abrirLineas)
{
    if (!m_lienzo)
        return;
    const int forma = m_estado.forma.toInt();
    m_desplazamiento = 0;
    m_x = 0;
    m_y = 0;
    const auto fin = [this] { m_lienzo->FinDocumento(); };
    if (!modModulo::Conexion)
        return fin();
    LectorImpresion lector(*modModulo::Conexion);

    const QList<FilaImpresion> filasEncabezado =
        lector.Sector(Formulario, forma, u"Encabezado"_s).value_or(QList<FilaImpresion>{});
    if (filasEncabezado.isEmpty())
        return fin();
    DibujarFilas(filasEncabezado, encabezado, encabezado);

    ConjuntoDatos lineas;
    abrirLineas(lineas);
    const QList<FilaImpresion> filasCuerpo =
        lector.Sector(Formulario, forma, u"Cuerpo"_s).value_or(QList<FilaImpresion>{});
    const qsizetype numeroLineas = lineas.NumeroRegistros();
    if (numeroLineas > 0 && filasCuerpo.isEmpty())
        return fin();
    lineas.MoverPrimero();
    // The body's fields are found once, not again for every line.
    const QList<int> columnas = ColumnasDeFilas(filasCuerpo, lineas);
    for (qsizetype i = 0; i < numeroLineas; ++i) {
        for (qsizetype f = 0; f < filasCuerpo.size(); ++f)
            DibujarFila(filasCuerpo[f], lineas, columnas[f], encabezado);
        // Each line moves the whole body down by the same distance, whatever its rows occupy: with
        // 0.5 cm the first line is drawn at 0, the second at 0.5 and the third at 1.0.
        m_desplazamiento += m_ajustes.espacioProductos;
        lineas.MoverSiguiente();
    }

    // Cleared so that the footer is not moved down with the body as well. For a ticket, m_y is
    // where the last drawn row ended, not the lowest point reached, so the order of the body rows
    // matters: 12.4 with a spacing of 0.5 starts the footer at 12.9. "PosicionPie" then supplies
    // only the horizontal origin.
    m_desplazamiento = 0;
    // A ticket's footer follows the body, however long it ran.
    if (forma == 1)
        m_ajustes.pie.y = float(m_y + m_ajustes.espacioProductos);
    const bool conSaldo = LeerNumero(ValorCampo(encabezado, u"Saldo"_s).toString()).value_or(0) > 0;
    const auto filasPie = conSaldo ? lector.PieConPagare(Formulario, forma)
                                   : lector.Sector(Formulario, forma, u"Pie"_s);
    DibujarFilas(filasPie.value_or(QList<FilaImpresion>{}), encabezado, encabezado);
    fin();
}

void clsImprimirDocumento::DibujarFilas(const QList<FilaImpresion>& filas,
                                        const ConjuntoDatos& campos,
                                        const ConjuntoDatos& encabezado)
{
    const QList<int> columnas = ColumnasDeFilas(filas, campos);
    for (qsizetype i = 0; i < filas.size(); ++i)
        DibujarFila(filas[i], campos, columnas[i], encabezado);
}

// The "Pagare" rows share the footer's origin, so they move with it on a ticket. An unknown sector
// is placed from the page's top left.
OrigenSector clsImprimirDocumento::OrigenDe(const QString& sector) const
{
    if (sector == u"Encabezado"_s)
        return m_ajustes.encabezado;
    if (sector == u"Cuerpo"_s)
        return m_ajustes.cuerpo;
    if (sector == u"Pie"_s || sector == u"Pagare"_s)
        return m_ajustes.pie;
    return {};
}

// Draws one row and leaves m_x and m_y where it ended, starting anew from the sector origin, so no
// row depends on the one before it. A picture or an unknown type leaves them at that origin.
// columna must come from the same set as campos, whereas "CampoT" ignores both and reads the
// header.
void clsImprimirDocumento::DibujarFila(const FilaImpresion& fila, const ConjuntoDatos& campos,
                                       int columna, const ConjuntoDatos& encabezado)
{
    LienzoImpresion& lienzo = *m_lienzo;
    // Size and weight are set before anything else because ColocarTexto measures the text with
    // them to align it.
    lienzo.PonerTamano(m_ajustes.TamanoDeFila(fila.Tamano));
    lienzo.PonerNegrita(fila.Remarcado != 0);
    const OrigenSector origen = OrigenDe(fila.Sector);
    m_x = origen.x;
    m_y = origen.y;

    const QString& tipo = fila.Tipo;
    // Items are placed from the sector origin, moved down with their document line.
    const double x = m_x + fila.Columna;
    const double y = m_y + fila.Fila + m_desplazamiento;
    if (m_tiposPropios.contains(tipo)) {
        const QString texto = m_textoPropio(fila, campos);
        ColocarTexto(fila, texto, !texto.isEmpty());
    } else if (tipo == u"Campo"_s) {
        const QVariant valor = columna < 0 ? QVariant() : campos.Campo(columna);
        // A null value is still measured and placed, which moves m_x and m_y, but it is not drawn.
        ColocarTexto(fila, TextoDeValor(valor), !valor.isNull());
    } else if (tipo == u"CampoT"_s) {
        const QString letras = TextoCampoT(fila, encabezado);
        ColocarTexto(fila, letras, !letras.isEmpty());
    } else if (tipo == u"Valor"_s) {
        ColocarTexto(fila, fila.Campo, true);
    } else if (tipo == u"Linea"_s) {
        lienzo.Linea(x, y, x + fila.Ancho, y + fila.Alto);
        m_x = x + fila.Ancho;
        m_y = y + fila.Alto;
    } else if (tipo == u"Cuadro"_s) {
        // A negative size extends to the left or upwards, so the corner and size are normalised
        // for the canvas: x 5 with Ancho -2 becomes a box from 3, 2 wide. m_x and m_y still take
        // the opposite corner as stored.
        lienzo.Cuadro(std::min(x, x + fila.Ancho), std::min(y, y + fila.Alto), std::abs(fila.Ancho),
                      std::abs(fila.Alto));
        m_x = x + fila.Ancho;
        m_y = y + fila.Alto;
    } else if (tipo == u"Circulo"_s) {
        // The centre is the middle of the row's rectangle. It is set before the width test, so a
        // row without a width still leaves its position behind.
        m_x = x + fila.Ancho / 2;
        m_y = y + fila.Alto / 2;
        // Without a width there is neither a radius nor an aspect.
        if (fila.Ancho == 0)
            return;
        // The longer half-axis is half of Ancho, whatever the height. Ancho 4 and Alto 2 give
        // half-axes 2 and 1, which fill the rectangle; Ancho 2 and Alto 4 give 0.5 and 1, a
        // narrower figure centred in it.
        const double radio = std::abs(fila.Ancho / 2);
        const double aspecto = std::abs(fila.Alto / fila.Ancho);
        const double horizontal = aspecto < 1 ? radio : radio / aspecto;
        const double vertical = aspecto < 1 ? radio * aspecto : radio;
        lienzo.Elipse(m_x - horizontal, m_y - vertical, 2 * horizontal, 2 * vertical);
    } else if (tipo == u"Imagen"_s) {
        // A picture that cannot be read safely is left out; the printout goes on.
        lienzo.Imagen(x, y, fila.Ancho, fila.Alto, LeerImagenEmpresa(fila.Campo));
    }
}

// Expects m_x and m_y to hold the sector origin and adds the row's offsets to them, so it works
// once per row, after DibujarFila has reset them.
void clsImprimirDocumento::ColocarTexto(const FilaImpresion& fila, const QString& texto,
                                        bool dibujar)
{
    const double ancho = m_lienzo->AnchoTexto(texto);
    m_y += fila.Fila + m_desplazamiento;
    // Columna marks the right edge, the middle or the left edge of the text. With Columna 10 and a
    // text 3 cm wide, it starts at 7, 8.5 or 10 from the origin.
    if (fila.Alineacion == u"Derecha"_s)
        m_x += fila.Columna - ancho;
    else if (fila.Alineacion == u"Centro"_s)
        m_x += fila.Columna - ancho / 2;
    else
        m_x += fila.Columna;
    // Text that is not drawn leaves m_y at its top edge, while drawn text adds its height. An
    // empty last field therefore does not push a ticket's footer down by a line of text.
    if (!dibujar)
        return;
    m_lienzo->Texto(m_x, m_y, texto);
    // As a printer does after printing: the next line, at the page's left edge.
    m_y += m_lienzo->AltoTexto(texto);
    m_x = 0;
}
