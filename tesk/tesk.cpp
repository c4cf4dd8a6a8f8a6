// The triangulation library's entry points come here.
