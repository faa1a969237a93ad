// Anchors the resource object library; the images are compiled in by qt_add_resources.
