// Placeholder so the GUI library has a source while it is empty.
