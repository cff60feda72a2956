// libdrovikan.so: the whole control as one shared library. The layers are linked in whole, so
// their static objects and start-up hooks come along; the COM entry points are defined here.
