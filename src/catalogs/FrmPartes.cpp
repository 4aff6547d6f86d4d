/*
 * Runs the record commands shared by windows that edit a table by code and name, leaving the
 * reading and writing of fields to virtual methods. A writing command checks the field in use,
 * then the permission, then whether the code exists, and after the write it updates the list and
 * clears the fields. m_pactualizar carries the stored code from Modificar to Guardar, which lets
 * the code itself be changed. Lookups answer in three ways: true, false, or nothing when the read
 * failed, and in that last case nothing is written. Dialogs answer through the globals of
 * modModulo, which are read as soon as the dialog returns.
 */
#include "catalogs/FrmPartes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "catalogs/PermisoCatalogo.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

// Field indices passed to Campo; `aceptado` is another matter, the value a dialog leaves in
// EstadoDialogo when something was picked or created.
constexpr int codigo = 0;
constexpr int nombre = 1;
constexpr int aceptado = 1;

const QString textoExiste = u"El Código ya existe, elige otro"_s;

// The typed text travels as a value; '%' and '_' in it keep their pattern meaning.
const QString contiene = u" LIKE CONCAT('%', ?, '%')"_s;

} // namespace

// `diseno` is moved into m_diseno, so the later initializers read the member. That relies on
// m_diseno being declared before m_edicion and the two queries. EstadoDialogo is copied now
// because a dialog may overwrite it before the window is shown.
FrmPartes::FrmPartes(Conexion& conexion, DisenoPartes diseno, QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_diseno(std::move(diseno))
    , m_edicion(m_diseno.textoEdicion, m_diseno.textoCuenta)
    , m_enlace(new EnlaceCampos(this))
    , m_consultaInicial(u"SELECT * FROM "_s + m_diseno.tabla + u" ORDER BY "_s
                        + m_diseno.columnaNombre + u" LIMIT 50"_s)
    , m_consultaTodos(u"SELECT * FROM "_s + m_diseno.tabla + u" ORDER BY "_s
                      + m_diseno.columnaNombre)
    , m_dashboard(modModulo::EstadoDialogo)
{
    DefinirComando(Comando::Nuevo, [this] { Nuevo(); });
    DefinirComando(Comando::Modificar, [this] { Modificar(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    // Registro and the virtual calls inside the other commands are resolved when the command runs,
    // so the derived window's versions are reached.
    DefinirComando(Comando::Registro, [this] { Registro(); });
}

FrmPartes::~FrmPartes() = default;

QWidget* FrmPartes::ControlDato(int indice) const
{
    return Campo(indice);
}

quint8 FrmPartes::Permiso(quint8 clsPermisosDocumentos::*bandera) const
{
    return PermisoCatalogo(m_diseno.permisos, bandera);
}

// Must run before the commands that touch Grid or Modelo. Choosing a row reads its code from
// column 1 and loads that record afresh from the table.
void FrmPartes::CrearLista(const QStringList& encabezados)
{
    Modelo = new ModeloCatalogo(encabezados, this);
    Grid = m_edicion.CrearGrid(*this, Modelo,
                               [this](int fila) { MostrarCodigo(Modelo->Texto(fila, 1)); });
}

const BusquedaPartes* FrmPartes::BusquedaDe(const QObject* campo) const
{
    for (const BusquedaPartes& busqueda : m_diseno.busquedas)
        if (Campo(busqueda.indice) == campo)
            return &busqueda;
    return nullptr;
}

// A searching field gets no link in m_enlace, because its Enter is caught by eventFilter, which
// moves the focus and searches. Linking it as well would give one key two handlers. An empty or
// one-control chain makes no links.
void FrmPartes::Encadenar(const QList<QWidget*>& cadena)
{
    for (qsizetype i = 0; i + 1 < cadena.size(); ++i)
        if (!BusquedaDe(cadena[i]))
            m_enlace->Enter(cadena[i], cadena[i + 1]);
    for (const BusquedaPartes& busqueda : m_diseno.busquedas)
        Campo(busqueda.indice)->installEventFilter(this);
}

void FrmPartes::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    const int preset = m_dashboard;
    // Cleared before use, so hiding and showing the window again does not repeat the preset.
    m_dashboard = 0;
    // The dashboard's preset, once the window is up.
    if (preset == 101)
        QTimer::singleShot(0, this, [this] { Registro(); });
    else if (preset == 102 || preset == 103)
        QTimer::singleShot(0, this, [this] { Busqueda(); });
}

void FrmPartes::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // A resize can arrive before CrearLista has made the grid.
    if (Grid)
        EdicionCatalogo::AjustarGrid(*this, *Grid);
}

void FrmPartes::closeEvent(QCloseEvent* evento)
{
    // A refused close leaves the event unaccepted, and the window stays open.
    evento->setAccepted(m_edicion.Cerrar(m_diseno.cancelarEdicion));
}

bool FrmPartes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (EdicionCatalogo::EsEnter(*evento)) {
        if (const BusquedaPartes* busqueda = BusquedaDe(objeto)) {
            EnterEn(busqueda->indice);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Lists the matches of a searching field. With 12 typed, the condition is the column LIKE '%12%';
// an empty text gives '%%', which matches all values but NULL.
void FrmPartes::EnterEn(int indice)
{
    const BusquedaPartes* busqueda = BusquedaDe(Campo(indice));
    if (!busqueda)
        return;
    Campo(busqueda->siguiente)->setFocus(Qt::TabFocusReason);
    // The focus has already moved at this point; m_click holds back the search but not the step to
    // the next field.
    if (m_click)
        return;
    const QString texto = Campo(indice)->text();
    if (!m_edicion.Modificando() && (!busqueda->soloNumero || LeerNumero(texto))) {
        QString sql =
            u"SELECT * FROM "_s + m_diseno.tabla + u" WHERE "_s + busqueda->columna + contiene;
        QVariantList valores{texto};
        if (busqueda->conNombre) {
            sql += u" AND "_s + m_diseno.columnaNombre + contiene;
            // Added second because the name's placeholder comes second in the SQL.
            valores.append(Campo(nombre)->text());
        }
        LlenarGrid(sql + u" ORDER BY "_s + busqueda->columna, valores);
    }
    // The name is read after the listing, which may have shown a single match and filled it in. If
    // it is still empty, the record of exactly this code is tried; this step runs in the edit
    // state too.
    if (indice == codigo && Campo(nombre)->text().isEmpty())
        MostrarCodigo(texto);
}

void FrmPartes::LlenarGrid(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos filas = ConsultarDatos(sql, valores);
    // A failed or empty query leaves the previous list as it was.
    if (!filas.Abierto() || filas.NumeroRegistros() == 0)
        return;
    if (filas.NumeroRegistros() == 1) {
        // MostrarFila reads the current row, so the cursor is placed on it first.
        filas.MoverPrimero();
        MostrarFila(filas);
    }
    m_edicion.Listar(*Grid, *Modelo, filas, [this](const EdicionCatalogo::TextoColumna& texto) {
        return CeldasListado(texto);
    });
}

bool FrmPartes::MostrarCodigo(const QString& clave)
{
    const std::optional<bool> mostrado = CargarCodigo(clave, true);
    // A missing record and a failed read both come out as false here; callers that must tell them
    // apart use CargarCodigo.
    return mostrado && *mostrado;
}

bool FrmPartes::CampoEnCursoValido()
{
    // A command can start without taking the focus from the field being typed in, whose leave
    // check would then not have run yet.
    const QWidget* foco = QApplication::focusWidget();
    for (int indice : Numericos())
        if (foco == Campo(indice))
            return m_enlace->SalirDe(indice);
    return true;
}

void FrmPartes::Avisar(const QString& texto, int foco, bool error)
{
    MsgBox(texto, Botones::Aceptar, error ? Icono::Critico : m_diseno.iconoFalta, u"Aviso"_s);
    Campo(foco)->setFocus(Qt::OtherFocusReason);
    if (error && m_diseno.seleccionar)
        Campo(foco)->selectAll();
}

bool FrmPartes::CamposRequeridos()
{
    if (Campo(codigo)->text().isEmpty()) {
        Avisar(m_diseno.sinCodigo, codigo, false);
        return false;
    }
    if (Campo(nombre)->text().isEmpty()) {
        Avisar(m_diseno.sinNombre, nombre, false);
        return false;
    }
    return true;
}

// Stores the fields as a new record. The code is looked up first, so a taken code is reported
// before a missing name is.
void FrmPartes::Nuevo()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Crear),
                          m_diseno.prefijoPermiso + u"Crear"_s))
        return;
    const std::optional<bool> existe = ExisteCodigo(Campo(codigo)->text());
    if (!existe)
        return; // the executor has reported it
    if (*existe) {
        Avisar(textoExiste, codigo);
        return;
    }
    if (!AltaAdmitida() || !CamposRequeridos())
        return;
    if (MsgBox(m_diseno.confirmar, Botones::SiNo, m_diseno.iconoConfirmar, u"Aviso"_s,
               m_diseno.porDefectoConfirmar)
        != Respuesta::Si)
        return;
    QStringList fila;
    const ResultadoTransaccion resultado = InsertarCampos(fila);
    if (!resultado) {
        // Nothing was stored: no row, and the typed fields stay for another try.
        if (AvisarRechazo(resultado))
            return;
        // The code was free when checked, but another user may have stored it since; the key error
        // then gets the same message. With an unknown outcome that claim is not made.
        if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    m_edicion.Agregar(*Grid, *Modelo, fila);
    Borrar_datos();
    Campo(codigo)->setFocus(Qt::OtherFocusReason);
}

void FrmPartes::Modificar()
{
    if (!CampoEnCursoValido())
        return;
    const QString clave = Campo(codigo)->text();
    // Another record's code typed over the shown one: show the record that is edited, so its
    // save cannot carry the other one's data.
    const std::optional<bool> leido = CargarCodigo(clave, clave != m_pactualizar);
    if (!leido)
        return;
    if (!*leido) {
        Avisar(m_diseno.noElegido, codigo, false);
        return;
    }
    m_pactualizar = clave;
    m_edicion.EntrarEdicion(clave);
}

void FrmPartes::Guardar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Modificar),
                          m_diseno.prefijoPermiso + u"Modificar"_s))
        return;
    if (!CamposRequeridos())
        return;
    // Only a record that is shown and still stored can be saved over.
    const std::optional<bool> guardado =
        m_pactualizar.isEmpty() ? std::optional<bool>(false) : ExisteCodigo(m_pactualizar);
    if (!guardado)
        return;
    if (!*guardado) {
        Avisar(m_diseno.noElegido, codigo, false);
        return;
    }
    const QString nuevoCodigo = Campo(codigo)->text();
    // The check is skipped for an unchanged code, since the record would find itself and be
    // refused as taken.
    if (nuevoCodigo != m_pactualizar) {
        const std::optional<bool> tomado = ExisteCodigo(nuevoCodigo);
        if (!tomado)
            return;
        if (*tomado) {
            Avisar(textoExiste, codigo);
            return;
        }
    }
    QStringList fila;
    const ResultadoTransaccion resultado = GuardarCampos(nuevoCodigo, fila);
    if (!resultado) {
        if (AvisarRechazo(resultado))
            return;
        // The record was there at the check above but gone when the write ran.
        if (NoExistia())
            Avisar(m_diseno.noElegido, codigo, false);
        else if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    // The list still has the record under its old code, so that one is passed and not nuevoCodigo.
    // It comes before Borrar_datos, while m_pactualizar is known to hold it.
    EdicionCatalogo::Refrescar(*Grid, *Modelo, m_pactualizar, fila);
    Borrar_datos();
    m_edicion.VolverAConsulta();
}

void FrmPartes::LimitarCajas()
{
    LimitarACajas(m_conexion, m_diseno.tabla, CajasDeTexto());
}

// Returns true once the message has been shown, even if no box matches the refused column, so
// callers do not report the same failure twice. A box that is not a line edit gets the focus
// without a selection.
bool FrmPartes::AvisarRechazo(const ResultadoTransaccion& resultado)
{
    if (resultado.Desconocida() || !resultado.error.EsValorRechazado())
        return false;
    MsgBox(resultado.error.Mensaje, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    const QString columna = ColumnaRechazada();
    for (const auto& [caja, deCaja] : CajasDeTexto())
        if (caja && deCaja == columna) {
            caja->setFocus(Qt::OtherFocusReason);
            if (auto* linea = qobject_cast<QLineEdit*>(caja))
                linea->selectAll();
            break;
        }
    return true;
}

void FrmPartes::Cancelar()
{
    if (!m_edicion.ConfirmarCancelar(m_diseno.cancelarEdicion, m_diseno.cancelarNuevo))
        return;
    EdicionCatalogo::HabilitarAlta();
    Borrar_datos();
    // Lists the table without the 50-row limit. If it holds a single record, LlenarGrid shows it
    // in the fields just cleared, so the clearing has to come first.
    LlenarGrid(m_consultaTodos);
    m_edicion.VolverAConsulta();
}

void FrmPartes::Eliminar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Eliminar),
                          m_diseno.prefijoPermiso + u"Eliminar"_s))
        return;
    const QString clave = Campo(codigo)->text();
    const std::optional<bool> existe = ExisteCodigo(clave);
    // A failed read enters neither branch: nothing is deleted and no message is added here.
    if (existe && !*existe) {
        MsgBox(m_diseno.noExiste, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    } else if (existe
               && MsgBox(m_diseno.eliminar, Botones::SiNo, Icono::Pregunta, u"Aviso"_s,
                         Respuesta::No)
                   == Respuesta::Si) {
        const ResultadoTransaccion resultado = EliminarCodigo(clave);
        // The record vanished between the check and the deletion, so the user gets the same
        // message as for an unknown code.
        if (!resultado && NoExistia())
            MsgBox(m_diseno.noExiste, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        if (resultado)
            m_edicion.Quitar(*Modelo, clave);
    }
    Borrar_datos();
    // With two rows listed and one removed, one is left, and the list is filled again with up to
    // 50 records by name.
    if (Modelo->rowCount() < 2)
        LlenarGrid(m_consultaInicial);
}

void FrmPartes::Busqueda()
{
    // EstadoDialogo works both ways: it tells the dialog its mode and comes back as its answer.
    // MostrarElegido reads it right after Abrir, so Abrir has to return after the dialog has
    // closed.
    modModulo::EstadoDialogo = m_diseno.modoDialogo;
    RegistroVentanas::Abrir(m_diseno.dialogoBusqueda);
    MostrarElegido();
}

void FrmPartes::MostrarElegido()
{
    if (modModulo::EstadoDialogo != aceptado)
        return;
    Campo(codigo)->setText(modModulo::ParametroDialogo1);
    Campo(codigo)->setFocus(Qt::OtherFocusReason);
    EnterEn(codigo);
}

// Ordinary entries and an index of -1 are ignored; the dialog opens for the creation entry alone.
void FrmPartes::AbrirCreacion(QComboBox& lista, int indice, const QString& crear,
                              const QString& dialogo, const std::function<void()>& rellenar)
{
    if (indice < 0 || lista.itemText(indice) != crear)
        return;
    if (dialogo == u"FrmCondPago"_s
        && !VerificarPermiso(
            PermisoCatalogo(&clsPermisosUsuario::Condicion, &clsPermisosDocumentos::Consultar),
            u"CondicionConsultar"_s))
        return;
    modModulo::EstadoDialogo = m_diseno.modoDialogo;
    RegistroVentanas::Abrir(dialogo);
    // The answer is noted before `rellenar` runs and then reset, so that it counts once.
    const bool creada = modModulo::EstadoDialogo == aceptado;
    if (creada)
        modModulo::EstadoDialogo = 0;
    // Read again either way: the dialog may have deleted an entry.
    rellenar();
    const QSignalBlocker bloqueo(&lista);
    // The last entry is taken to be the creation one, so the newest record is next to last: of 5
    // entries, index 3. The blocker keeps this selection from signalling a change.
    lista.setCurrentIndex(creada && lista.count() >= 2 ? lista.count() - 2 : -1);
}
