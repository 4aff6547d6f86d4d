/*
 * Runs one camera session at a time: the first video input feeds a capture session, which shows it
 * in a widget placed in the caller's window and can record it to a file. All the objects of a
 * session live in one Abierta, so a non-null m_abierta means a device is open, and resetting it
 * releases them together. The other methods test that pointer first and give an empty or false
 * result without a device.
 */
#include "platform/CamaraQt.h"

#include <QCamera>
#include <QCameraDevice>
#include <QLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

using namespace Qt::StringLiterals;

struct CamaraQt::Abierta
{
    QCameraDevice dispositivo;
    QCamera camara;
    QMediaCaptureSession sesion;
    QMediaRecorder grabadora;
    QVideoWidget* vista = nullptr; // owned by the window it fills

    explicit Abierta(const QCameraDevice& d)
        : dispositivo(d)
        , camara(d)
    { }
    ~Abierta()
    {
        camara.stop();
        delete vista;
    }
};

CamaraQt::CamaraQt() = default;
CamaraQt::~CamaraQt() = default;

bool CamaraQt::Conectar(QWidget* vista)
{
    // Done before the search for devices, so a call that fails also leaves no earlier session
    // open.
    Desconectar();
    const QList<QCameraDevice> entradas = QMediaDevices::videoInputs();
    if (entradas.isEmpty())
        return false;
    auto abierta = std::make_unique<Abierta>(entradas.first());
    if (abierta->camara.error() != QCamera::NoError)
        return false;
    abierta->vista = new QVideoWidget(vista);
    if (vista->layout())
        vista->layout()->addWidget(abierta->vista);
    else
        abierta->vista->resize(vista->size());
    abierta->vista->show();
    abierta->sesion.setCamera(&abierta->camara);
    abierta->sesion.setVideoOutput(abierta->vista);
    abierta->sesion.setRecorder(&abierta->grabadora);
    abierta->camara.start();
    if (abierta->camara.error() != QCamera::NoError)
        return false;
    // Kept only once the camera has started. On the failed start above, the local pointer destroys
    // the session, which stops the camera and takes the new widget out of the window.
    m_abierta = std::move(abierta);
    return true;
}

void CamaraQt::Desconectar()
{
    m_abierta.reset();
}

QImage CamaraQt::CuadroActual()
{
    if (!m_abierta || !m_abierta->vista)
        return {};
    // Before the first frame arrives the sink holds an invalid frame, which converts to a null
    // image.
    return m_abierta->vista->videoSink()->videoFrame().toImage();
}

QStringList CamaraQt::Formatos() const
{
    QStringList formatos;
    // No format is skipped, so a position in this list is the index that ElegirFormato expects. A
    // 1280 by 720 format at 30 frames reads "1280 x 720, 30 cuadros/s".
    if (m_abierta)
        for (const QCameraFormat& f : m_abierta->dispositivo.videoFormats())
            formatos << u"%1 x %2, %3 cuadros/s"_s.arg(f.resolution().width())
                            .arg(f.resolution().height())
                            .arg(f.maxFrameRate());
    return formatos;
}

bool CamaraQt::ElegirFormato(int indice)
{
    if (!m_abierta)
        return false;
    const QList<QCameraFormat> formatos = m_abierta->dispositivo.videoFormats();
    if (indice < 0 || indice >= formatos.size())
        return false;
    m_abierta->camara.setCameraFormat(formatos[indice]);
    return true;
}

bool CamaraQt::PuedeGrabar() const
{
    // IniciarGrabacion always asks for AVI, so a recorder that cannot encode it counts as unable
    // to record.
    return m_abierta && m_abierta->grabadora.isAvailable()
        && QMediaFormat().supportedFileFormats(QMediaFormat::Encode).contains(QMediaFormat::AVI);
}

bool CamaraQt::IniciarGrabacion(const QString& archivo)
{
    if (!PuedeGrabar())
        return false;
    m_abierta->grabadora.setMediaFormat(QMediaFormat(QMediaFormat::AVI));
    m_abierta->grabadora.setOutputLocation(QUrl::fromLocalFile(archivo));
    m_abierta->grabadora.record();
    // Tells of errors known as soon as recording is requested; one that arises later does not
    // reach the caller.
    return m_abierta->grabadora.error() == QMediaRecorder::NoError;
}

void CamaraQt::DetenerGrabacion()
{
    if (m_abierta)
        m_abierta->grabadora.stop();
}
