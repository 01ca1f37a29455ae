import QtQuick
import Korvel.Rendering.Media

// The live spectrum behind the media module's panel: the spectrum view over a media store's
// spectrum frame and palette, active while the spectrum runs. A store without a spectrum
// leaves the view at rest.
MediaSpectrumView {
    property QtObject media
    readonly property QtObject spectrum: media ? media.spectrum : null
    bands: spectrum ? spectrum.bands : []
    impulses: spectrum ? spectrum.impulses : []
    palette: media ? media.spectrumPalette : []
    isActive: spectrum ? spectrum.isRunning : false
}
