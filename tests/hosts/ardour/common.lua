-- Shared by the session scripts that the Ardour tests run with ardour7-lua. Each script reports
-- what it did as tab-separated lines on standard output; the first field names the record.

-- The export preset that the tests' private configuration holds (32-bit float WAV at the session
-- rate, no dither, no normalisation, file named after the export's name).
local kExportPreset = "0f8e4c52-7a1b-4c9e-9d1a-5b2c6e8f4a10"

-- The one track of the tests' sessions.
kTrackName = "Guitar"

function report(...)
	print(table.concat({...}, "\t"))
	io.stdout:flush()
end

function start_engine()
	AudioEngine:set_backend("None (Dummy)", "", "")
	assert(AudioEngine:current_backend_name() == "Dummy", "the Dummy backend is not available")
end

function find_track()
	local route = Session:route_by_name(kTrackName)
	assert(not route:isnil(), "no track named " .. kTrackName)
	return route:to_track()
end

-- Ardour connects a new track's outputs to the master bus from another thread; a session saved
-- before that would play into nothing.
function wait_until_connected(route)
	local output = route:output()
	for _ = 1, 500 do
		if output:nth(0):connected() and output:nth(1):connected() then
			return
		end
		ARDOUR.LuaAPI.usleep(10000)
	end
	error("the track's outputs were never connected")
end

local function plugin_index(plugin, title)
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(i) and plugin:parameter_is_input(i) and plugin:parameter_label(i) == title then
			return i
		end
	end
	error("the plug-in has no parameter " .. title)
end

local function range(plugin, index)
	local _, ref = plugin:get_parameter_descriptor(index, ARDOUR.ParameterDescriptor())
	return ref[2].lower, ref[2].upper
end

-- The plug-in on the track, reported with its channel configuration.
function scorchwire_on(route)
	local i = 0
	while not route:nth_plugin(i):isnil() do
		local processor = route:nth_plugin(i)
		local insert = processor:to_insert()
		local plugin = insert:plugin(0)
		if plugin:name() == "Scorchwire" then
			report("plugin", plugin:name(), plugin:unique_id(), insert:natural_input_streams():n_audio(),
			       insert:natural_output_streams():n_audio(), tostring(processor:active()))
			return processor
		end
		i = i + 1
	end
	error("the track holds no Scorchwire")
end

-- Adds the plug-in at the top of the track, as the mixer strip's "New Plugin" does: the VST 3
-- plug-in, or the LV2 plug-in of the given URI.
function add_scorchwire(route, lv2_uri)
	local processor = lv2_uri and ARDOUR.LuaAPI.new_plugin(Session, lv2_uri, ARDOUR.PluginType.LV2, "")
	                  or ARDOUR.LuaAPI.new_plugin(Session, "Scorchwire", ARDOUR.PluginType.VST3, "")
	assert(not processor:isnil(), "Ardour could not instantiate Scorchwire")
	assert(route:add_processor_by_index(processor, 0, nil, true) == 0, "the track refused the plug-in")
	return scorchwire_on(route)
end

-- Every control the user can change, as "param <stage> <title> <normalised value>".
function report_parameters(stage, processor)
	local plugin = processor:to_insert():plugin(0)
	for i = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_is_control(i) and plugin:parameter_is_input(i) then
			local lower, upper = range(plugin, i)
			local value = ARDOUR.LuaAPI.get_processor_param(processor, i)
			report("param", stage, plugin:parameter_label(i), string.format("%.9g", (value - lower) / (upper - lower)))
		end
	end
end

-- settings: "Title=value;Title=value" with normalised values, set through the controls Ardour
-- shows (a list parameter such as "Disto Select" takes its entry number there).
function set_parameters(processor, settings)
	local plugin = processor:to_insert():plugin(0)
	for title, value in string.gmatch(settings, "([^=;]+)=([^;]+)") do
		local index = plugin_index(plugin, title)
		local lower, upper = range(plugin, index)
		assert(ARDOUR.LuaAPI.set_processor_param(processor, index, lower + tonumber(value) * (upper - lower)),
		       "Ardour refused the value of " .. title)
	end
end

-- Exports the session's master bus from the start to the end of the track's last region into
-- folder/name.wav.
function export(route, folder, name)
	local stop = 0
	for region in route:playlist():region_list():iter() do
		stop = math.max(stop, region:position():samples() + region:length():samples())
	end
	local export = Session:simple_export()
	assert(export:set_preset(kExportPreset), "the export preset is missing")
	export:set_name(name)
	export:set_folder(folder)
	export:set_range(0, stop)
	assert(export:check_outputs(), "the master bus has no outputs to export")
	assert(export:run_export(), "the export failed")
	report("exported", folder .. "/" .. name .. ".wav")
end

function save()
	Session:save_state("", false, false, false, false, false)
	report("saved")
end

-- Closes the session once no Lua value holds any of its objects (the scripts keep them in locals
-- of a function that has returned): Ardour frees what Lua still holds after the session is gone,
-- which crashes the tool.
function close()
	collectgarbage()
	collectgarbage()
	close_session()
	report("closed")
end
