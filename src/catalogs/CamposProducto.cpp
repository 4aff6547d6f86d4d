/*
 * Holds the part of a product form that is about its fields: it creates the boxes, reads them into
 * a `DatosProducto`, checks them and saves a new product. The `Crear...` methods that build
 * widgets fill the shared `ControlesProducto` and must run before `LeerCampos` or the checks,
 * which use those pointers. A save then goes through `CamposRequeridos`, `PorcentajesAscendentes`
 * and `CodigoYBarrasLibres`, and on to `Crear` with the values read. `ColumnasDato` and `Combos`
 * tie boxes to columns for reading, for limiting lengths and for finding the box of a rejected
 * value.
 */
#include "catalogs/CamposProducto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "catalogs/ControlesCatalogo.h"
#include "catalogs/FotosProducto.h"
#include "catalogs/LimitesCajas.h"
#include "catalogs/RanurasImagen.h"
#include "core/Dialogos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/EnlaceCampos.h"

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
const QString textoNoGuardado = u"No se pudo guardar el producto; no se cambió nada."_s;
const QString textoDesconocido =
    u"Se perdió la conexión al guardar y no se sabe si el producto quedó guardado. Búscalo "
    "antes de guardarlo otra vez."_s;

// Tab numbers as `m_mostrarMarco` takes them. They start at 1 because `Avisar` reads 0 as "stay on
// the current tab".
constexpr int tabGeneral = 1;
constexpr int tabPrecios = 2;

const QStringList categorias{u"Producto"_s,           u"Servicio"_s,       u"Insumo"_s,
                             u"Materia Prima"_s,      u"Prod. Primario"_s, u"Prod. Secundario"_s,
                             u"Equipo y Accesorios"_s};

// Same order as the combos in `ListarClasificaciones`, which uses one index for both: selector 1
// is the group, selector 5 the subclass.
const std::array<QString, 5> columnasClasificacion{u"Grupo_producto"_s, u"Tipo_producto"_s,
                                                   u"Clase_producto"_s, u"SubTipo_producto"_s,
                                                   u"SubClase_producto"_s};

// The boxes that hold texts; every other `Dato` box holds a number.
bool EsTexto(int indice)
{
    return indice == 0 || indice == 1 || indice == 16 || indice == 17;
}

// A text that is no number counts as 0.
double Numero(const QString& texto)
{
    return LeerNumero(texto).value_or(0);
}

// The boxes and the column each fills. Price 5 is read from the general tab's box, which its
// twin on the prices tab mirrors.
const std::array<std::pair<int, QString>, 24>& ColumnasDato()
{
    // Indices 15 and 21 are missing on purpose of the table: a box with either number is neither
    // read by `LeerCampos` nor found by `CajaDe`. A new column goes here once, with the array's
    // size raised, and is added to `EsTexto` if it holds text.
    static const std::array<std::pair<int, QString>, 24> columnas{{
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
    return columnas;
}

} // namespace

// Moves the focus and selects the text, so that typing replaces the value that was refused. Null
// is accepted, since a warning may have no box to point at; a control of another kind only gets
// the focus.
void EnfocarCampo(QWidget* control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* linea = qobject_cast<QLineEdit*>(control))
        linea->selectAll();
}

// `m_reglas` is built on `*m_enlace`, so the link has to be initialised before it. Both work with
// the caller's `omitir` flag, which must outlive them, and the callbacks set below capture `this`,
// so this object has to last as long as the form can still send events.
CamposProducto::CamposProducto(QWidget& ventana, ControlesProducto& controles, Conexion& conexion,
                               ReglasProducto::Perfil perfil, bool& omitir,
                               std::function<void(int)> mostrarMarco)
    : m_ventana(ventana)
    , m_c(controles)
    , m_conexion(conexion)
    , m_enlace(new EnlaceCampos(&ventana))
    , m_reglas(perfil, *m_enlace, omitir)
    , m_productos(conexion)
    , m_mostrarMarco(std::move(mostrarMarco))
{
    m_enlace->PonerOmision(omitir);
    m_enlace->PonerRegla([this](int indice) { return m_reglas.Salir(indice); });
    m_enlace->PonerCambio([this](int indice) { m_reglas.Cambio(indice); });
}

// Creates box `indice`, names it after its number and records it twice: in `m_c.Dato` for the
// saves and in the link, which runs the rules on it. Box 1, the name, is the one of its own kind
// and the only one that uses `altoNombre`. For the others a `limite` of 0 or less keeps Qt's
// default length.
QWidget* CamposProducto::CrearDato(int indice, int limite, int altoNombre)
{
    QWidget* caja = nullptr;
    if (indice == 1) {
        auto* nombre = TextoLimitado(&m_ventana, limite);
        nombre->setFixedHeight(altoNombre);
        caja = nombre;
    } else {
        auto* linea = new QLineEdit(&m_ventana);
        if (limite > 0)
            linea->setMaxLength(limite);
        caja = linea;
    }
    caja->setObjectName(u"Dato%1"_s.arg(indice));
    m_c.Dato[indice] = caja;
    m_enlace->AgregarDato(indice, caja);
    return caja;
}

// The caller's `fila` decides where label and list go, so forms with different layouts can share
// this code.
void CamposProducto::CrearImpuestos(const std::function<void(const QString&, QWidget*)>& fila)
{
    m_c.CmbIva = ListaCatalogo(&m_ventana, u"CmbIva"_s, true);
    fila(u"I.V.A. :"_s, m_c.CmbIva);
    m_c.CmbIeps = ListaCatalogo(&m_ventana, u"CmbIeps"_s, true);
    fila(u"I.E.P.S."_s, m_c.CmbIeps);
}

QCheckBox* CamposProducto::CrearFracciones()
{
    m_c.ChkVenderFracciones = new QCheckBox(u"Se puede dividir"_s, &m_ventana);
    m_c.ChkVenderFracciones->setObjectName(u"ChkVenderFracciones"_s);
    return m_c.ChkVenderFracciones;
}

QComboBox* CamposProducto::CrearOfertado()
{
    m_c.CmbOfertado = ListaCatalogo(&m_ventana, u"CmbOfertado"_s, false);
    m_c.CmbOfertado->addItems({u"No"_s, u"Si"_s});
    return m_c.CmbOfertado;
}

// `i` runs from 0 to 2 and stands for prices 2 to 4: `i` = 0 makes TxtOtorgarP2. `LeerCampos` adds
// the same 2 to name the column.
QLineEdit* CamposProducto::CrearOtorgar(int i, QWidget* padre)
{
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(u"TxtOtorgarP%1"_s.arg(i + 2));
    caja->setToolTip(u"Si quieres aplicar el Precio %1 a partir de una cantidad de "
                     "articulos vendidos en la nota de venta."_s.arg(i + 2));
    m_c.TxtOtorgar[i] = caja;
    return caja;
}

QPlainTextEdit* CamposProducto::CrearDescripcion(int alto)
{
    auto* caja = new QPlainTextEdit(&m_ventana);
    caja->setObjectName(u"TxtDescripcionAvanzada"_s);
    // Tab moves on to the next control; without this it would type a tab character into the
    // description.
    caja->setTabChangesFocus(true);
    caja->setToolTip(u"Aqui podrás poner una descripcion extensa del producto."_s);
    caja->setFixedHeight(alto);
    m_c.TxtDescripcionAvanzada = caja;
    return caja;
}

// Each entry points at the member to fill, so that one loop creates the five lists and stores each
// in its place.
void CamposProducto::CrearClasificaciones(const std::function<void(const QString&, QWidget*)>& fila)
{
    const std::array<std::pair<QComboBox**, QString>, 5> clasificaciones{{
        {&m_c.CmbGrupo, u"Grupo:"_s},
        {&m_c.CmbTipo, u"Tipo:"_s},
        {&m_c.CmbClase, u"Clase:"_s},
        {&m_c.CmbSubtipo, u"Sub-Tipo:"_s},
        {&m_c.CmbSubClase, u"Sub-Clase:"_s},
    }};
    const QString nombres[] = {u"CmbGrupo"_s, u"CmbTipo"_s, u"CmbClase"_s, u"CmbSubtipo"_s,
                               u"CmbSubClase"_s};
    for (int i = 0; i < 5; ++i) {
        QComboBox* combo = ListaCatalogo(&m_ventana, nombres[i], true);
        *clasificaciones[i].first = combo;
        fila(clasificaciones[i].second, combo);
        // Relies on the rule numbers from `CmbGrupo` on being consecutive and in the order of the
        // array: the third combo, the class, gets `CmbGrupo` + 2.
        m_enlace->AgregarControl(ReglasProducto::CmbGrupo + i, combo);
    }
}

QGroupBox* CamposProducto::MarcoAgregarImagen(RanurasImagen& imagenes, QWidget* padre)
{
    auto* marco = new QGroupBox(u"Agregar o Cambiar Imagen"_s, padre);
    marco->setObjectName(u"Frame1_0"_s);
    auto* rejilla = new QGridLayout(marco);
    // The three controls exist already and are moved into this frame, which from then on owns them
    // and deletes them with itself.
    imagenes.CmbImagen->setParent(marco);
    imagenes.TxtIntervalo->setParent(marco);
    imagenes.CmdEliminar->setParent(marco);
    rejilla->addWidget(imagenes.CmbImagen, 0, 0, 1, 2);
    rejilla->addWidget(new QLabel(u"Intervalo :"_s, marco), 1, 0);
    rejilla->addWidget(imagenes.TxtIntervalo, 1, 1);
    rejilla->addWidget(imagenes.CmdEliminar, 2, 0, 1, 2);
    return marco;
}

// Asks the link and not the widget, because the boxes are not all of one class.
QString CamposProducto::TextoDato(int indice) const
{
    return m_enlace->Texto(indice);
}

// The single list of combos and columns: an entry added here is saved, limited in length and found
// when its value is rejected. The pointers are read at each call, so it reflects the controls
// created so far.
std::array<std::pair<QComboBox*, QString>, 9> CamposProducto::Combos() const
{
    return {{
        {m_c.CmbGrupo, u"Grupo_producto"_s},
        {m_c.CmbTipo, u"Tipo_producto"_s},
        {m_c.CmbClase, u"Clase_producto"_s},
        {m_c.CmbSubtipo, u"SubTipo_producto"_s},
        {m_c.CmbSubClase, u"SubClase_producto"_s},
        {m_c.CmbCategoria, u"Categoria_producto"_s},
        {m_c.CmbIva, u"Iva_producto"_s},
        {m_c.CmbIeps, u"Ieps_producto"_s},
        {m_c.CmbOfertado, u"Oferta_producto"_s},
    }};
}

// Collects what the form shows, without checking it. A numbered box this form did not create is
// skipped and its column stays out of the result, so it is not mistaken for an empty value. The
// combos, the thresholds, the description and the check box are used without that test and must
// exist. In a number box "12" gives 12, while an empty or unreadable text gives 0.
DatosProducto CamposProducto::LeerCampos() const
{
    DatosProducto datos;
    datos.Poner(u"Codigo_producto", m_c.CmbCodigo->currentText());
    for (const auto& [indice, columna] : ColumnasDato()) {
        if (!m_c.Dato[indice])
            continue;
        const QString texto = TextoDato(indice);
        datos.Poner(columna, EsTexto(indice) ? QVariant(texto) : QVariant(Numero(texto)));
    }
    const auto combos = Combos();
    for (const auto& [combo, columna] : combos)
        datos.Poner(columna, combo->currentText());
    // The thresholds have no departure rule.
    for (int i = 0; i < 3; ++i)
        datos.Poner(u"OtorgarP%1"_s.arg(i + 2), Numero(m_c.TxtOtorgar[i]->text()));
    datos.Poner(u"DescripcionAvanzada", m_c.TxtDescripcionAvanzada->toPlainText());
    datos.Poner(u"VenderFracciones", m_c.ChkVenderFracciones->isChecked() ? 1 : 0);
    return datos;
}

// The order matters: the tab is shown first, because a hidden box cannot take the focus, and the
// focus moves after the message is closed, because the message box takes it while open.
void CamposProducto::Avisar(const QString& texto, int tab, QWidget* foco)
{
    if (tab > 0)
        m_mostrarMarco(tab);
    MsgBox(texto, Botones::Aceptar, Icono::Critico, tituloAviso);
    EnfocarCampo(foco);
}

// Stops at the first empty field, so the user gets one message at a time: code, then name, then
// barcode.
bool CamposProducto::CamposRequeridos()
{
    if (m_c.CmbCodigo->currentText().isEmpty()) {
        Avisar(textoSinCodigo, tabGeneral, m_c.CmbCodigo);
        return false;
    }
    if (TextoDato(1).isEmpty()) {
        Avisar(textoSinNombre, tabGeneral, m_c.Dato[1]);
        return false;
    }
    if (TextoDato(0).isEmpty()) {
        Avisar(textoSinBarras, tabGeneral, m_c.Dato[0]);
        return false;
    }
    return true;
}

// Compares each percentage with the next one; equal values pass. With 5, 20, 18 and 30, the pair
// 20 and 18 fails and the focus goes to the box holding 18. An empty box counts as 0, so leaving
// one blank after a positive percentage is refused too.
bool CamposProducto::PorcentajesAscendentes()
{
    const int porcentajes[] = {8, 10, 12, 14};
    for (int i = 0; i + 1 < 4; ++i)
        if (Numero(TextoDato(porcentajes[i])) > Numero(TextoDato(porcentajes[i + 1]))) {
            Avisar(textoDescendentes, tabPrecios, m_c.Dato[porcentajes[i + 1]]);
            return false;
        }
    return true;
}

// True only when the query ran and found both values free; a failed query blocks the save. The
// answer can be out of date by the time of the INSERT, which is why `Crear` deals with a duplicate
// key as well.
bool CamposProducto::CodigoYBarrasLibres()
{
    switch (m_productos.EnUso(m_c.CmbCodigo->currentText(), TextoDato(0))) {
    case UsoCodigo::Libre: return true;
    case UsoCodigo::Codigo: Avisar(textoCodigoEnUso, tabGeneral, m_c.CmbCodigo); return false;
    // The barcode box stands on the first tab; a hidden box cannot take the focus.
    case UsoCodigo::Barras: Avisar(textoBarrasEnUso, tabGeneral, m_c.Dato[0]); return false;
    case UsoCodigo::Fallida: return false; // the executor reported the failure
    }
    return false;
}

// Saves product, warehouse rows and picture in one transaction. The `&&` chain runs them in that
// order and stops at the first failure, so nothing is stored for a product that was not inserted.
// Without `foto` the picture step is skipped, whereas an empty array still calls `Reemplazar`.
bool CamposProducto::Crear(const DatosProducto& datos, bool conAlmacen,
                           const std::optional<QByteArray>& foto)
{
    const QString codigo = datos.Valor(u"Codigo_producto").toString();
    FotosProducto fotos(m_conexion);
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // Only the new code's rows are replaced: a product loaded before keeps its picture.
        return m_productos.Insertar(datos) && (!conAlmacen || m_productos.InsertarAlmacen(codigo))
            && (!foto || fotos.Reemplazar(codigo, *foto));
    });
    // What is left is a failure or an unknown outcome. Only a known duplicate key is put down to
    // the code; an unknown outcome must go to `AvisarSinGuardar`, which tells the user to look for
    // the product first.
    if (resultado)
        return true;
    // Another station took the code after the check.
    if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
        Avisar(textoCodigoEnUso, tabGeneral, m_c.CmbCodigo);
    else
        AvisarSinGuardar(resultado, m_productos.ColumnaRechazada());
    return false;
}

// Passes each text box and combo with its column, for its length to be limited by the `producto`
// table. Number boxes are left out, as they are stored as numbers and not as the text typed.
void CamposProducto::LimitarCajas()
{
    QList<CajaDeColumna> cajas{{m_c.CmbCodigo, u"Codigo_producto"_s},
                               {m_c.TxtDescripcionAvanzada, u"DescripcionAvanzada"_s}};
    for (const auto& [indice, columna] : ColumnasDato())
        if (EsTexto(indice))
            cajas.append({m_c.Dato[indice], columna});
    for (const auto& [combo, columna] : Combos())
        cajas.append({combo, columna});
    LimitarACajas(m_conexion, u"producto"_s, cajas);
}

// The way back from a column to its control, over the same tables that `LeerCampos` uses. Columns
// not covered, such as the `OtorgarP` thresholds or VenderFracciones, give null, and the warning
// then appears without moving the focus.
QWidget* CamposProducto::CajaDe(const QString& columna) const
{
    if (columna == u"Codigo_producto"_s)
        return m_c.CmbCodigo;
    if (columna == u"DescripcionAvanzada"_s)
        return m_c.TxtDescripcionAvanzada;
    for (const auto& [indice, deDato] : ColumnasDato())
        if (deDato == columna)
            return m_c.Dato[indice];
    for (const auto& [combo, deCombo] : Combos())
        if (deCombo == columna)
            return combo;
    return nullptr;
}

// A rejected value gets its own message and its box; every other failure goes to the general
// overload below.
void CamposProducto::AvisarSinGuardar(const ResultadoTransaccion& resultado,
                                      const QString& columnaRechazada)
{
    if (!resultado.Desconocida() && resultado.error.EsValorRechazado()) {
        // The message names the field; its box is shown, on whichever tab it stands.
        QWidget* caja = CajaDe(columnaRechazada);
        // Shows tabs 1 to 5 in turn until the box appears: one on the third tab stops the loop
        // there, and one already in view changes nothing. `isVisibleTo` asks about the box within
        // the window, so the answer does not depend on the window itself being on screen.
        for (int tab = 1; caja && tab <= 5 && !caja->isVisibleTo(&m_ventana); ++tab)
            m_mostrarMarco(tab);
        // Tab 0, because the loop has already brought up the right one.
        Avisar(resultado.error.Mensaje, 0, caja);
        return;
    }
    AvisarSinGuardar(resultado);
}

// The two outcomes need different words: after a known failure the user can simply try again, but
// after a lost connection the product may already be there.
void CamposProducto::AvisarSinGuardar(const ResultadoTransaccion& resultado)
{
    if (resultado.Desconocida())
        MsgBox(textoDesconocido, Botones::Aceptar, Icono::Critico, tituloAviso);
    else
        MsgBox(textoNoGuardado + u"\r\n"_s + resultado.error.Mensaje, Botones::Aceptar,
               Icono::Critico, tituloAviso);
}

// Refills one list: selectors 1 to 5 take the values already used in products, 6 takes the fixed
// categories, and any other number does nothing. `conservarTexto` applies to the first five only.
void CamposProducto::ListarClasificaciones(int selector, int tope, bool conVacios,
                                           bool conservarTexto)
{
    if (selector == 6) {
        m_c.CmbCategoria->clear();
        m_c.CmbCategoria->addItems(categorias);
        return;
    }
    if (selector < 1 || selector > 5)
        return;
    QComboBox* combos[] = {m_c.CmbGrupo, m_c.CmbTipo, m_c.CmbClase, m_c.CmbSubtipo,
                           m_c.CmbSubClase};
    QComboBox* combo = combos[selector - 1];
    // Taken before `clear`, which also empties the edit box.
    const QString texto = conservarTexto ? combo->currentText() : QString();
    combo->clear();
    // The column is one of five fixed names, never typed text.
    const QString& columna = columnasClasificacion[selector - 1];
    QString sql = u"SELECT DISTINCT "_s + columna + u" FROM producto ORDER BY "_s + columna;
    // A `tope` of 0 or less means no limit. The limit counts rows before the loop drops NULL and,
    // unless `conVacios`, the empty text, so a `tope` of 10 can list as few as 8 values.
    if (tope > 0)
        sql += u" LIMIT "_s + QString::number(tope);
    ConjuntoDatos rs;
    // If the query fails the list stays empty, but the text kept is still put back below.
    if (EjecutarConsulta(m_conexion, rs, sql)) {
        for (const QVariantList& fila : rs.Filas()) {
            const QVariant valor = fila.value(0);
            if (valor.isNull() || (!conVacios && valor.toString().isEmpty()))
                continue;
            combo->addItem(valor.toString());
        }
    }
    rs.Cerrar();
    // Filling the list selects nothing.
    combo->setCurrentIndex(-1);
    // Has to come after the selection is cleared, because index -1 also wipes the edit text.
    combo->setEditText(texto);
}
