# The files of the command-line tool's first program: the option parser, the
# command table and the commands that need neither Qt nor the network
# (create, dump, info, convert, script). The Linux and the Windows builds
# both take this list.
set(SW_CLI_LIGHT_NAMES Cli CliVerbs CliOptions CliPrompt CreateVerb DumpVerb DocumentJson DocumentJsonError
  InfoVerb ConvertVerb ScriptVerb VerbDocument LazyProfile ProgramFolder SettingsModuleLoader FullToolLauncher)
