#include "catalogs/FrmProductos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/RanurasImagen.h"
#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
const QString textoSinCodigo = u"No especificaste un Código para el Producto, debes indicarlo"_s;
const QString textoSinNombre = u"No especificaste un Nombre para el Producto, debes indicarlo"_s;
const QString textoSinBarras =
    u"No especificaste un Código de Barras para el Producto, debes indicarlo"_s;
const QString textoCodigoEnUso = u"El Código ya existe, elige otro"_s;
const QString textoBarrasEnUso = u"El Código de barras ya existe, elige otro"_s;
const QString textoDescendentes = u"Los porcentajes no pueden ser descendentes"_s;
const QString textoAgregar = u"Se agregará un producto nuevo"_s;
const QString textoCancelar = u"No has guardado cambios del producto nuevo, ¿deseas continuar?"_s;
const QString textoNoExiste = u"El Producto no se puede eliminar porque no existe"_s;
const QString textoEliminar = u"Seguro deseas eliminar este Producto"_s;
const QString textoEliminadoPorOtro =
    u"El producto ya no existe: otro usuario lo eliminó. No se guardó nada."_s;
const QString textoNoGuardado = u"No se pudo guardar el producto; no se cambió nada."_s;
const QString textoNoEliminado = u"No se pudo eliminar el producto; no se cambió nada."_s;
const QString textoDesconocido =
    u"Se perdió la conexión al guardar y no se sabe si el producto quedó guardado. Búscalo "
    "antes de guardarlo otra vez."_s;
const QString textoEliminadoDesconocido =
    u"Se perdió la conexión al eliminar y no se sabe si el producto quedó eliminado. Búscalo "
    "antes de eliminarlo otra vez."_s;

constexpr int modoCatalogo = 11;
constexpr int tabGeneral = 1;
constexpr int tabPrecios = 2;

// The boxes that hold texts; every other `Dato` box holds a number.
bool EsTexto(int indice)
{
    return indice == 0 || indice == 1 || indice == 16 || indice == 17;
}

double Numero(const QString& texto)
{
    return LeerNumero(texto).value_or(0);
}

void Enfocar(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* linea = qobject_cast<QLineEdit*>(control))
        linea->selectAll();
}

} // namespace

void FrmProductos::DefinirComandosRegistro()
{
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { Guardar(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
    DefinirComando(Comando::Nuevo, [this] { Nuevo(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::Registro, [this] { Registro(); });
    DefinirComando(Comando::ModificarExistencias, u"FrmModificarExistencias"_s,
                   [this] { ModificarExistencias(); });
}

DatosProducto FrmProductos::LeerCampos() const
{
    DatosProducto datos;
    datos.Poner(u"Codigo_producto", CmbCodigo->currentText());
    const std::array<std::pair<int, QString>, 24> campos{{
        {0, u"C_barras_producto"_s},        {1, u"Nombre_producto"_s},
        {2, u"Existencias_producto"_s},     {3, u"Verificador_producto"_s},
        {4, u"U_medida_producto"_s},        {5, u"P5_producto"_s},
        {6, u"Contenido_producto"_s},       {7, u"P1_producto"_s},
        {8, u"Porc2_producto"_s},           {9, u"P2_producto"_s},
        {10, u"Porc3_producto"_s},          {11, u"P3_producto"_s},
        {12, u"Porc4_producto"_s},          {13, u"P4_producto"_s},
        {14, u"Porc5_producto"_s},          {16, u"T_unidad_producto"_s},
        {17, u"Ubicacion_producto"_s},      {18, u"Min_seguridad_producto"_s},
        {19, u"Descuento_producto"_s},      {20, u"Puntos_producto"_s},
        {22, u"Costo_promedio_producto"_s}, {23, u"Maximos_producto"_s},
        {24, u"Reorden_producto"_s},        {25, u"Min_Compra_producto"_s},
    }};
    for (const auto& [indice, columna] : campos) {
        const QString texto = TextoDato(indice);
        datos.Poner(columna, EsTexto(indice) ? QVariant(texto) : QVariant(Numero(texto)));
    }
    const auto combos = CombosDetalle();
    for (const auto& [combo, columna] : combos)
        datos.Poner(columna, combo->currentText());
    for (int i = 0; i < 3; ++i)
        datos.Poner(u"OtorgarP%1"_s.arg(i + 2), Numero(TxtOtorgar[i]->text()));
    datos.Poner(u"DescripcionAvanzada", TxtDescripcionAvanzada->toPlainText());
    datos.Poner(u"VenderFracciones", ChkVenderFracciones->isChecked() ? 1 : 0);
    datos.Poner(u"Fecha_ultima_entrada_producto", Fecha->date());
    return datos;
}

void FrmProductos::Avisar(const QString& texto, int tab, QWidget* foco)
{
    if (tab > 0)
        MostrarMarco(tab);
    MsgBox(texto, Botones::Aceptar, Icono::Critico, tituloAviso);
    Enfocar(foco);
}

bool FrmProductos::CamposRequeridos()
{
    if (CmbCodigo->currentText().isEmpty()) {
        Avisar(textoSinCodigo, tabGeneral, CmbCodigo);
        return false;
    }
    if (TextoDato(1).isEmpty()) {
        Avisar(textoSinNombre, tabGeneral, Dato[1]);
        return false;
    }
    if (TextoDato(0).isEmpty()) {
        Avisar(textoSinBarras, tabGeneral, Dato[0]);
        return false;
    }
    return true;
}

bool FrmProductos::PorcentajesAscendentes()
{
    const int porcentajes[] = {8, 10, 12, 14};
    for (int i = 0; i + 1 < 4; ++i)
        if (Numero(TextoDato(porcentajes[i])) > Numero(TextoDato(porcentajes[i + 1]))) {
            Avisar(textoDescendentes, tabPrecios, Dato[porcentajes[i + 1]]);
            return false;
        }
    return true;
}

void FrmProductos::AvisarSinGuardar(const ResultadoTransaccion& resultado)
{
    if (resultado.Desconocida())
        MsgBox(textoDesconocido, Botones::Aceptar, Icono::Critico, tituloAviso);
    else
        MsgBox(textoNoGuardado + u"\r\n"_s + resultado.error.Mensaje, Botones::Aceptar,
               Icono::Critico, tituloAviso);
}

void FrmProductos::Guardar()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Modificar
                                                   : 0,
                          u"ProductoModificar"_s))
        return;
    if (!CamposRequeridos())
        return;
    const QString codigo = CmbCodigo->currentText();
    if (codigo != CodigoCargado) {
        const std::optional<bool> existe = m_productos.Existe(codigo);
        if (!existe)
            return; // the executor reported the failure
        if (*existe) {
            Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo);
            return;
        }
    }
    const std::optional<bool> barras = m_productos.BarrasDeOtro(TextoDato(0), CodigoCargado);
    if (!barras)
        return;
    if (*barras) {
        // The barcode box stands on the first tab; a hidden box cannot take the focus.
        Avisar(textoBarrasEnUso, tabGeneral, Dato[0]);
        return;
    }
    if (!PorcentajesAscendentes())
        return;
    // Nothing loaded: no product row is the detail's, so nothing is written.
    if (CodigoCargado.isEmpty())
        return;

    const QString anterior = CodigoCargado;
    const DatosProducto datos = LeerCampos();
    const std::optional<QByteArray> foto = PrepararImagenes(false);
    bool eliminado = false;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // Another station may have deleted it since it was loaded: the writes below would
        // then match no row and the save would look done.
        const std::optional<bool> sigue = m_productos.Retener(anterior);
        eliminado = sigue && !*sigue;
        if (!sigue || eliminado)
            return false;
        // Renaming moves the stored picture along; it is replaced under the new code.
        return m_productos.Renombrar(anterior, codigo) && m_productos.MarcarModificado(codigo)
            && m_productos.EscribirDetalle(codigo, datos) && GuardarImagenes(codigo, foto);
    });
    if (!resultado) {
        if (eliminado && !resultado.Desconocida())
            MsgBox(textoEliminadoPorOtro, Botones::Aceptar, Icono::Critico, tituloAviso);
        else
            AvisarSinGuardar(resultado);
        return;
    }

    ConfigurarGrilla();
    modModulo::RestablecerBarraEstado();
    QTableView* tabla = Grilla->Tabla();
    const QModelIndex actual = tabla->currentIndex();
    const int siguiente = actual.isValid() ? actual.row() + 1 : 0;
    if (siguiente < Grilla->Modelo().rowCount())
        tabla->setCurrentIndex(
            Grilla->Modelo().index(siguiente, actual.isValid() ? actual.column() : 0));
}

void FrmProductos::Cancelar()
{
    if (MsgBox(textoCancelar, Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
        != Respuesta::Si)
        return;
    if (MarcoPrincipal* principal = Servicio<MarcoPrincipal>::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, true);
        principal->HabilitarComando(Comando::Eliminar, true);
    }
    Borrar_datos();
    modModulo::RestablecerBarraEstado();
}

void FrmProductos::Nuevo()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Crear : 0,
                          u"ProductoCrear"_s))
        return;
    // Before the required fields: an empty barcode matches a product without one.
    switch (m_productos.EnUso(CmbCodigo->currentText(), TextoDato(0))) {
    case UsoCodigo::Libre: break;
    case UsoCodigo::Codigo: Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo); return;
    case UsoCodigo::Barras: Avisar(textoBarrasEnUso, tabGeneral, Dato[0]); return;
    case UsoCodigo::Fallida: return; // the executor reported the failure
    }
    if (!CamposRequeridos())
        return;
    if (!m_enlace->SalirDe(5))
        return;
    if (!PorcentajesAscendentes())
        return;
    if (MsgBox(textoAgregar, Botones::SiNo, Icono::Ninguno, tituloAviso) != Respuesta::Si)
        return;

    const QString codigo = CmbCodigo->currentText();
    const DatosProducto datos = LeerCampos();
    const std::optional<QByteArray> foto = PrepararImagenes(true);
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // Only the new code's rows are replaced: the product loaded before keeps its picture.
        return m_productos.Insertar(datos) && m_productos.InsertarAlmacen(codigo)
            && GuardarImagenes(codigo, foto);
    });
    if (!resultado) {
        // Another station took the code after the check.
        if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo);
        else
            AvisarSinGuardar(resultado);
        return;
    }

    Borrar_datos();
    MostrarMarco(tabGeneral);
    ConfigurarGrilla();
    modModulo::RestablecerBarraEstado();
    CmbCodigo->setFocus(Qt::OtherFocusReason);
}

void FrmProductos::Eliminar()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Eliminar
                                                   : 0,
                          u"ProductoEliminar"_s))
        return;
    const QString codigo = CmbCodigo->currentText();
    const std::optional<bool> existe = m_productos.Existe(codigo);
    if (existe && !*existe) {
        MsgBox(textoNoExiste, Botones::Aceptar, Icono::Critico, tituloAviso);
    } else if (existe
               && MsgBox(textoEliminar, Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
                   == Respuesta::Si) {
        const ResultadoTransaccion resultado = m_productos.Eliminar(codigo);
        if (resultado.Desconocida())
            MsgBox(textoEliminadoDesconocido, Botones::Aceptar, Icono::Critico, tituloAviso);
        else if (!resultado)
            MsgBox(textoNoEliminado + u"\r\n"_s + resultado.error.Mensaje, Botones::Aceptar,
                   Icono::Critico, tituloAviso);
        else
            ConfigurarGrilla();
    }
    Borrar_datos();
}

void FrmProductos::Busqueda()
{
    modModulo::EstadoDialogo = modoCatalogo;
    RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
    if (modModulo::EstadoDialogo != 1)
        return;
    MostrarMarco(tabGeneral);
    CmbCodigo->setEditText(modModulo::ParametroDialogo1);
    CmbCodigo->setFocus(Qt::OtherFocusReason);
    CmbCodigo_Enter();
}

void FrmProductos::Registro()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Crear : 0,
                          u"ProductoCrear"_s))
        return;
    modModulo::EstadoDialogo = modoCatalogo;
    RegistroVentanas::Abrir(u"FrmAltaProducto"_s);
    modModulo::OmitirComando = false;
    ConfigurarGrilla();
}

void FrmProductos::ModificarExistencias()
{
    modModulo::EstadoDialogo = modoCatalogo;
    modModulo::ParametroDialogo1 = CmbCodigo->currentText();
    RegistroVentanas::Abrir(u"FrmModificarExistencias"_s);
    ConfigurarGrilla();
}

std::optional<QByteArray> FrmProductos::PrepararImagenes(bool nuevo)
{
    // Made first, so the first picture of a new installation has its folder.
    AsegurarCarpeta(CarpetaImagenes());
    const QImage imagen = Imagenes->Imagen(1);
    if (imagen.isNull())
        return QByteArray();
    // Unchanged since loading: the stored bytes as they are, not encoded once more.
    if (const std::optional<QByteArray> guardada = Imagenes->BytesGuardados()) {
        if (nuevo)
            return *guardada;
        return std::nullopt;
    }
    const QString bmp = ArchivoImagen(1, u"bmp"_s);
    const QString jpg = ArchivoImagen(1, u"jpg"_s);
    QFile::remove(bmp);
    if (!imagen.save(bmp, "BMP")) {
        QFile::remove(bmp);
        QFile::remove(jpg);
    }
    if (!ConvertirBmpAJpg(bmp, jpg))
        return std::nullopt; // the old picture stays
    QFile archivo(jpg);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = archivo.readAll();
    if (bytes.isEmpty() || archivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FrmProductos::GuardarImagenes(const QString& codigo, const std::optional<QByteArray>& bytes)
{
    return !bytes || m_fotos.Reemplazar(codigo, *bytes);
}
