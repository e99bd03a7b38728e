// The suite takes its settings (SKYLORN_ASSETS, TMPDIR, ...) from the environment, which emcc's C
// library does not read from node by itself.
Module['preRun'] = [function() { Object.assign(ENV, process.env); }];
