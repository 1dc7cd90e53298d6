// The program of a layer's link check (cmake/layers.cmake): it links every object of one folder's
// library with only the libraries of the folders beneath it, so a call that runs up is an
// undefined reference.
int main() { return 0; }
