// SDL 2.26's Web Audio driver calls autoResumeAudioContext and dynCall from its JavaScript
// without declaring them; this entry declares them for the linker to include.
mergeInto(LibraryManager.library, {
  cylindrica_sdlAudioDeps__deps: ['$autoResumeAudioContext', '$dynCall'],
  cylindrica_sdlAudioDeps: function() {},
});
