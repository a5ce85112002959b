// A stereo camera carries its two views side by side in a 2560 x 960 picture.

function isSideBySide(width, height) {
    return Math.abs(width / height - 2560 / 960) < 0.00001
}
