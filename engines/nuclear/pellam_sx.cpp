// PellamSx: nuclear resonance reflectivity computed and fitted by the simplex.
int main() { return 0; }
