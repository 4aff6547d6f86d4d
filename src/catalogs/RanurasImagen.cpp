/*
 * Runs the picture slots of a window, from marking a thumbnail to producing the bytes that get
 * stored for slot 1. Clicks reach the slots through `eventFilter`; a marked slot is a target that
 * the source choice fills or the delete button empties, after which its mark goes. `m_imagenes`
 * holds the pictures, `m_grande` the one in the large view, and `modModulo::ValorDialogo2` carries
 * the number of marks to other windows. `m_guardada` keeps the loaded bytes for as long as slot 1
 * is untouched, which lets `BytesParaGuardar` skip encoding an unchanged picture again.
 */
#include "catalogs/RanurasImagen.h"

#include <cmath>

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "catalogs/ConvertirBmpAJpg.h"
#include "core/CargarDatos.h"
#include "core/imagenes/FrmImagen.h"
#include "core/modModulo.h"
#include "core/ventanas/SelectorArchivo.h"

using namespace Qt::StringLiterals;

RanurasImagen::RanurasImagen(QWidget* padre, qint16 modo)
    : QObject(padre)
    , m_padre(padre)
    , m_modo(modo)
{
    for (int i = 1; i <= ranuras; ++i) {
        QLabel* img = new QLabel(padre);
        img->setObjectName(u"Img1_%1"_s.arg(i));
        img->setScaledContents(true);
        // The labels get no click handling of their own: their mouse events pass through
        // `eventFilter` of this object.
        img->installEventFilter(this);
        Img1[i] = img;
        // Comes after `Img1[i]` is set, because `Marcar` draws the border on that label.
        Marcar(i, false);
    }
    Img2 = new QLabel(padre);
    Img2->setObjectName(u"Img2"_s);
    Img2->setScaledContents(true);
    Img2->installEventFilter(this);

    CmbImagen = new QComboBox(padre);
    CmbImagen->setObjectName(u"CmbImagen"_s);
    CmbImagen->addItems({u"1-Desde archivo..."_s, u"2-Desde dispositivo..."_s});
    CmbImagen->setCurrentIndex(-1);
    // A choice is a click: `activated` also comes when the same item is chosen again.
    connect(CmbImagen, &QComboBox::activated, this,
            [this](int fuente) { CmbImagen_Click(fuente); });

    TxtIntervalo = new QLineEdit(u"1"_s, padre);
    TxtIntervalo->setObjectName(u"TxtIntervalo"_s);

    CmdEliminar = new QPushButton(u"E&liminar"_s, padre);
    CmdEliminar->setObjectName(u"CmdEliminar"_s);
    connect(CmdEliminar, &QPushButton::clicked, this, [this] { CmdEliminar_Click(); });
}

// Changes the mark and its border but not `ValorDialogo2`; a caller that changes marks sets the
// count itself.
void RanurasImagen::Marcar(int i, bool marcada)
{
    m_marcas[i] = marcada;
    // Marked: three-dimensional; unmarked: the fixed single border.
    Img1[i]->setFrameStyle(marcada ? (QFrame::Panel | QFrame::Raised)
                                   : (QFrame::Box | QFrame::Plain));
    Img1[i]->setLineWidth(marcada ? 3 : 1);
    Img1[i]->setProperty("marcada", marcada);
}

int RanurasImagen::PrimeraMarcada() const
{
    for (int i = 1; i <= ranuras; ++i)
        if (m_marcas[i])
            return i;
    return 0;
}

void RanurasImagen::MostrarEn(QLabel* etiqueta, const QImage& imagen)
{
    if (imagen.isNull())
        etiqueta->clear();
    else
        etiqueta->setPixmap(QPixmap::fromImage(imagen));
}

// The large view is left alone here. Replacing or emptying slot 1 drops the loaded bytes, since
// they no longer describe what the slot shows.
void RanurasImagen::PonerImagen(int i, const QImage& imagen)
{
    m_imagenes[i] = imagen;
    MostrarEn(Img1[i], imagen);
    if (i == 1)
        m_guardada.reset();
}

bool RanurasImagen::CargarGuardada(const QByteArray& bytes)
{
    // Decoded before anything is touched, so bytes that are no picture leave slot, large view and
    // stored bytes as they were.
    const QImage imagen = QImage::fromData(bytes);
    if (imagen.isNull())
        return false;
    PonerImagen(1, imagen);
    // Must follow `PonerImagen`, which resets `m_guardada` for slot 1; in the other order the
    // bytes would be lost at once.
    m_guardada = bytes;
    if (m_grande.isNull()) {
        m_grande = imagen;
        MostrarEn(Img2, imagen);
    }
    return true;
}

void RanurasImagen::Img1_Click(int i)
{
    Marcar(i, !m_marcas[i]);
    // Reads the mark after the toggle: with two slots marked, clicking a third gives 3, and
    // clicking it again gives 2.
    modModulo::ValorDialogo2 += m_marcas[i] ? 1 : -1;
    m_grande = m_imagenes[i];
    MostrarEn(Img2, m_grande);
}

void RanurasImagen::Img2_DblClick()
{
    // A negative mode leaves `EstadoDialogo` as the caller had it. The value is set before the
    // viewer opens and, where a return mode was given, replaced after `Mostrar` comes back.
    if (m_modo >= 0)
        modModulo::EstadoDialogo = m_modo;
    FrmImagen::Mostrar(Img2, m_padre->window());
    if (m_modoAlVolver)
        modModulo::EstadoDialogo = *m_modoAlVolver;
}

// With no slot marked, the `NoFotos` setting decides how many are marked, counting from slot 1.
// Whatever the source does, the marks, the choice and the count are cleared at the end.
void RanurasImagen::CmbImagen_Click(int fuente)
{
    if (PrimeraMarcada() == 0) {
        // More than there are marks every slot; a count that is no positive number marks none.
        bool numero = false;
        const double valor =
            BuscarDato(u"NoFotos"_s).value_or(QString()).trimmed().toDouble(&numero);
        // "2.9" marks 2 slots, "7" marks 5 and "0.5" none. The limit is applied before the
        // conversion to `int`, so a huge value cannot overflow it.
        const int cuantas =
            numero && valor >= 1 ? int(std::min<double>(std::floor(valor), ranuras)) : 0;
        for (int i = 1; i <= cuantas; ++i)
            Marcar(i, true);
        modModulo::ValorDialogo2 = cuantas;
    }
    if (fuente == 0) {
        DesdeArchivos();
    } else if (fuente == 1) {
        // The interval and the mode are handed over in globals, so both are set before the capture
        // callback runs.
        modModulo::ValorDialogo = Intervalo();
        if (m_modo >= 0)
            modModulo::EstadoDialogo = m_modo;
        if (m_capturar)
            m_capturar(*this);
        if (m_modoAlVolver)
            modModulo::EstadoDialogo = *m_modoAlVolver;
    }
    // Also clears marks left over when the file choice was cancelled halfway.
    for (int i = 1; i <= ranuras; ++i)
        Marcar(i, false);
    // Back to no selection. Setting the index from code does not emit `activated`, so this does
    // not call the handler again.
    CmbImagen->setCurrentIndex(-1);
    modModulo::ValorDialogo2 = 0;
}

// Asks for one file per marked slot, in slot order. Cancelling ends the whole round, but pictures
// already placed stay.
void RanurasImagen::DesdeArchivos()
{
    for (int i = 1; i <= ranuras; ++i) {
        if (!m_marcas[i])
            continue;
        const QString archivo = ElegirArchivo(m_padre->window());
        if (archivo.isEmpty())
            return;
        QImageReader lector(archivo);
        // Applies the orientation stored in the file, so a photo taken sideways is shown upright.
        lector.setAutoTransform(true);
        const QImage imagen = lector.read();
        // A file that is no picture leaves the slot as it was.
        if (!imagen.isNull())
            PonerImagen(i, imagen);
        Marcar(i, false);
    }
}

// Empties the marked slots only, yet the large view is cleared in any case, as it may be showing
// one of them.
void RanurasImagen::CmdEliminar_Click()
{
    for (int i = 1; i <= ranuras; ++i) {
        if (!m_marcas[i])
            continue;
        PonerImagen(i, QImage());
        Marcar(i, false);
    }
    m_grande = QImage();
    Img2->clear();
    modModulo::ValorDialogo2 = 0;
}

void RanurasImagen::Borrar()
{
    for (int i = 1; i <= ranuras; ++i)
        PonerImagen(i, QImage());
    m_grande = QImage();
    Img2->clear();
    modModulo::ValorDialogo2 = 0;
}

double RanurasImagen::Intervalo() const
{
    bool numero = false;
    const double segundos = TxtIntervalo->text().trimmed().toDouble(&numero);
    return numero && std::isfinite(segundos) ? segundos : 0;
}

bool RanurasImagen::eventFilter(QObject* objeto, QEvent* evento)
{
    // Qt reports the second press of a double click as `MouseButtonDblClick`, so double-clicking a
    // thumbnail toggles its mark once, not twice.
    if (evento->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        for (int i = 1; i <= ranuras; ++i)
            if (objeto == Img1[i]) {
                Img1_Click(i);
                return true;
            }
    } else if (evento->type() == QEvent::MouseButtonDblClick && objeto == Img2) {
        Img2_DblClick();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

std::optional<QByteArray> RanurasImagen::BytesParaGuardar(bool nuevo) const
{
    // Made first, so the first picture of a new installation has its folder.
    AsegurarCarpeta(CarpetaImagenes());
    const QImage imagen = Imagen(1);
    if (imagen.isNull())
        return QByteArray();
    // Unchanged since loading: the stored bytes as they are, not encoded once more.
    if (const std::optional<QByteArray> guardada = BytesGuardados()) {
        if (nuevo)
            return *guardada;
        return std::nullopt;
    }
    const QString bmp = ArchivoImagen(1, u"bmp"_s);
    const QString jpg = ArchivoImagen(1, u"jpg"_s);
    // Never a scratch file an earlier use left: both are written afresh or are gone.
    QFile::remove(bmp);
    QFile::remove(jpg);
    // A partly written bitmap is removed so that the conversion cannot take it for a whole one.
    if (!imagen.save(bmp, "BMP"))
        QFile::remove(bmp);
    if (!ConvertirBmpAJpg(bmp, jpg))
        return std::nullopt;
    QFile archivo(jpg);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = archivo.readAll();
    // `readAll` reports a failure only through `error()`. Empty bytes stand for an empty slot in
    // the result, so an empty read must come back as nothing instead.
    if (bytes.isEmpty() || archivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
