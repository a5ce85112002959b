import QtQuick 2.15
import "."

// The spinner in a small size, for rows and buttons.
Loading {
    radius: 8
    lineWidth: 2
}
