/*
 * Shows the program's dialogs with Qt Widgets and translates between its enumerations and Qt's.
 * The file and folder requests share one helper that builds Qt's own dialog and widens it once it
 * is laid out, and an empty path from it becomes an empty optional. The other dialogs report a
 * cancellation in their own way, through a flag, a result code or an invalid colour. All of them
 * are modal and take the active window as parent, so they belong on the GUI thread with a
 * QApplication alive.
 */
#include "core/DialogosQt.h"

#include <algorithm>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

namespace {

// A desktop's own file dialog would speak the desktop's language; Qt's speaks the program's.
constexpr QFileDialog::Options DialogoDeQt = QFileDialog::DontUseNativeDialog;

// Qt sizes the file list's columns and its side list for English texts: the dialog grows until
// the Spanish ones ("Última modificación", "Equipo") show whole, without scrolling.
void TextosEnteros(QFileDialog& dialogo)
{
    // Width missing in both lists together, added to the dialog once at the end.
    int falta = 0;
    // Looked up by the object name Qt gives its side list; if none is found, this part is skipped.
    if (auto* lado = dialogo.findChild<QListView*>(QStringLiteral("sidebar"))) {
        // With a text 150 wide and a viewport of 120, the list and the dialog both grow by 30.
        const int necesario = lado->sizeHintForColumn(0) - lado->viewport()->width();
        if (necesario > 0) {
            // Set as a minimum, so the layout cannot take the space back when it shares out the
            // width.
            lado->setMinimumWidth(lado->width() + necesario);
            falta += necesario;
        }
    }
    if (auto* lista = dialogo.findChild<QTreeView*>()) {
        QHeaderView* encabezado = lista->header();
        int necesario = 0;
        for (int i = 0; i < encabezado->count(); ++i) {
            // A hidden column takes no room and must not count towards the width.
            if (encabezado->isSectionHidden(i))
                continue;
            // The larger of the two, so a column already wide enough for its heading is never
            // narrowed.
            const int ancho = std::max(encabezado->sectionSize(i), encabezado->sectionSizeHint(i));
            encabezado->resizeSection(i, ancho);
            necesario += ancho;
        }
        // Spare room counts as zero; a negative difference would cancel what the side list needs.
        falta += std::max(0, necesario - lista->viewport()->width());
    }
    if (falta > 0)
        dialogo.resize(dialogo.width() + falta, dialogo.height());
}

// The file or folder chosen in Qt's own dialog; empty when none.
QString ElegirEnDialogo(const QString& titulo, const QString& ruta, const QString& filtros,
                        QFileDialog::AcceptMode modo, QFileDialog::FileMode archivos,
                        QFileDialog::Options opciones = {})
{
    QFileDialog dialogo(QApplication::activeWindow(), titulo, ruta, filtros);
    // The caller's options are added to the fixed one, so none of them can bring back the native
    // dialog.
    dialogo.setOptions(DialogoDeQt | opciones);
    dialogo.setAcceptMode(modo);
    dialogo.setFileMode(archivos);
    // Once it is laid out, so the list knows its width.
    QTimer::singleShot(0, &dialogo, [&dialogo] { TextosEnteros(dialogo); });
    // The timer set above fires inside this event loop, once the dialog is on its way to being
    // shown. The dialog is also the timer's context object, so the callback cannot run after it is
    // destroyed.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

// The order of the flags does not matter: Qt places the buttons by role, following the platform's
// style.
QMessageBox::StandardButtons BotonesQt(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar: return QMessageBox::Ok;
    case Botones::AceptarCancelar: return QMessageBox::Ok | QMessageBox::Cancel;
    case Botones::SiNo: return QMessageBox::Yes | QMessageBox::No;
    case Botones::SiNoCancelar: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Botones::ReintentarCancelar: return QMessageBox::Retry | QMessageBox::Cancel;
    case Botones::AbortarReintentarIgnorar:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Used for the default button, which takes effect only if the box also contains that button.
QMessageBox::StandardButton BotonQt(Respuesta respuesta)
{
    switch (respuesta) {
    case Respuesta::Aceptar: return QMessageBox::Ok;
    case Respuesta::Cancelar: return QMessageBox::Cancel;
    case Respuesta::Si: return QMessageBox::Yes;
    case Respuesta::No: return QMessageBox::No;
    case Respuesta::Reintentar: return QMessageBox::Retry;
    case Respuesta::Abortar: return QMessageBox::Abort;
    case Respuesta::Ignorar: return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon IconoQt(Icono icono)
{
    switch (icono) {
    case Icono::Ninguno: return QMessageBox::NoIcon;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Advertencia: return QMessageBox::Warning;
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Translates the result of `exec`. `botones` is needed for a result that is none of the known
// buttons, which counts as the box being closed.
Respuesta RespuestaDe(int boton, Botones botones)
{
    switch (boton) {
    case QMessageBox::Ok: return Respuesta::Aceptar;
    case QMessageBox::Yes: return Respuesta::Si;
    case QMessageBox::No: return Respuesta::No;
    case QMessageBox::Retry: return Respuesta::Reintentar;
    case QMessageBox::Abort: return Respuesta::Abortar;
    case QMessageBox::Ignore: return Respuesta::Ignorar;
    case QMessageBox::Cancel: return Respuesta::Cancelar;
    default: return RespuestaAlCerrar(botones);
    }
}

// Only for paths, where empty means that nothing was chosen; an empty text accepted in `Entrada`
// is a real answer and does not pass through here.
std::optional<QString> SiNoVacio(const QString& valor)
{
    if (valor.isEmpty())
        return std::nullopt;
    return valor;
}

} // namespace

Respuesta DialogosQt::Mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo, std::optional<Respuesta> porDefecto)
{
    QMessageBox caja(IconoQt(icono), titulo, texto, BotonesQt(botones),
                     QApplication::activeWindow());
    // Without a default from the caller the first button is taken, so `SiNo` starts on Yes.
    caja.setDefaultButton(BotonQt(porDefecto.value_or(PrimerBoton(botones))));
    // Wide enough for its title beside the title bar's buttons; the box sizes itself on its
    // layout's minimum width.
    if (auto* rejilla = qobject_cast<QGridLayout*>(caja.layout())) {
        // Measured in bold, so a title bar that draws its text in a heavier face still has room
        // for it.
        QFont letra = caja.font();
        letra.setBold(true);
        // A title 300 pixels wide asks for 420; a very long one stops at the width of the screen.
        const int ancho = qMin(QFontMetrics(letra).horizontalAdvance(titulo) + 120,
                               caja.screen()->availableGeometry().width());
        // An item without height in a new last row, spanning all columns, raises the layout's
        // minimum width and leaves the look unchanged. The layout takes ownership of it, so it is
        // not deleted here.
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                         rejilla->rowCount(), 0, 1, rejilla->columnCount());
    }
    return RespuestaDe(caja.exec(), botones);
}

std::optional<QString> DialogosQt::Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto)
{
    // Tells an accepted empty text from a cancelled box, as both give an empty string.
    bool aceptado = false;
    const QString valor = QInputDialog::getText(QApplication::activeWindow(), titulo, texto,
                                                QLineEdit::Normal, porDefecto, &aceptado);
    if (!aceptado)
        return std::nullopt;
    return valor;
}

std::optional<QString> DialogosQt::AbrirArchivo(const QString& titulo, const QString& filtros,
                                                const QString& carpetaInicial)
{
    // In this mode a name that does not exist cannot be accepted.
    return SiNoVacio(ElegirEnDialogo(titulo, carpetaInicial, filtros, QFileDialog::AcceptOpen,
                                     QFileDialog::ExistingFile));
}

std::optional<QString> DialogosQt::GuardarArchivo(const QString& titulo, const QString& filtros,
                                                  const QString& rutaInicial)
{
    // Any name is allowed, since the file may not exist yet; Qt asks before accepting an existing
    // one, because the option that turns this off is not set.
    return SiNoVacio(ElegirEnDialogo(titulo, rutaInicial, filtros, QFileDialog::AcceptSave,
                                     QFileDialog::AnyFile));
}

std::optional<QString> DialogosQt::ElegirCarpeta(const QString& titulo,
                                                 const QString& carpetaInicial)
{
    // No filters are passed, as only folders are listed.
    return SiNoVacio(ElegirEnDialogo(titulo, carpetaInicial, QString(), QFileDialog::AcceptOpen,
                                     QFileDialog::Directory, QFileDialog::ShowDirsOnly));
}

std::optional<ImpresoraElegida> DialogosQt::ElegirImpresora(const QString& titulo,
                                                            const ImpresoraElegida& inicial)
{
    QPrinter impresora;
    // Without a name the printer object keeps the system's default one.
    if (!inicial.impresora.isEmpty())
        impresora.setPrinterName(inicial.impresora);
    // Raises a count of zero or less to one copy.
    impresora.setCopyCount(qMax(1, inicial.copias));
    QPrintDialog dialogo(&impresora, QApplication::activeWindow());
    dialogo.setWindowTitle(titulo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog writes the user's choices into the printer object on acceptance, so they are read
    // back from there and not from the dialog.
    return ImpresoraElegida{impresora.printerName(), impresora.copyCount()};
}

std::optional<QFont> DialogosQt::ElegirFuente(const QString& titulo, const QFont& inicial)
{
    bool aceptado = false;
    const QFont fuente =
        QFontDialog::getFont(&aceptado, inicial, QApplication::activeWindow(), titulo);
    // On cancel Qt returns the initial font, so only the flag shows that nothing was chosen.
    if (!aceptado)
        return std::nullopt;
    return fuente;
}

std::optional<QColor> DialogosQt::ElegirColor(const QString& titulo, const QColor& inicial)
{
    const QColor color = QColorDialog::getColor(inicial, QApplication::activeWindow(), titulo);
    // An invalid colour is Qt's sign of a cancelled dialog, so no separate flag is needed.
    if (!color.isValid())
        return std::nullopt;
    return color;
}
